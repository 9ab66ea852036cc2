#include "platform/shell_open.h"

#include "platform/compat/win32.h"

#include <cstdio>

namespace kesto {

void openWithShell(const std::string& target)
{
    char parameters[512];
    std::snprintf(parameters, sizeof parameters, "%s,%s %s", "url.dll", "FileProtocolHandler", target.c_str());
    ShellExecuteA(nullptr, "open", "rundll32.exe", parameters, nullptr, SW_SHOWNORMAL);
}

} // namespace kesto
