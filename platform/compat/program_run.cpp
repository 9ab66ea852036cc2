/*
 * Runs the program's entry point with the host that the options choose, and passes its exit code
 * back. The instance channel is closed while that host is still installed, and the host goes last.
 */
#include "platform/compat/host.h"
#include "platform/compat/host_null.h"
#include "platform/compat/host_sdl.h"
#include "platform/compat/instance_channel.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"

namespace compat {

int runProgram(ProgramEntry entry)
{
    installHost(options().host == HostKind::Sdl ? makeSdlHost() : makeNullHost());
    char commandLine[] = "";
    int exitCode = entry(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    closeInstanceChannel();
    installHost(nullptr);
    return exitCode;
}

} // namespace compat
