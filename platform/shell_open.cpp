#include "platform/shell_open.h"

#include "platform/compat/win32.h"

namespace kesto {

void openWithShell(const std::string& target)
{
    // Built to the target's own length: a cut target would open another
    // address than the one asked for.
    std::string parameters = "url.dll,FileProtocolHandler " + target;
    ShellExecuteA(nullptr, "open", "rundll32.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

} // namespace kesto
