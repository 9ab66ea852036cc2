// The process entry. The compat layer's options are read here, once, from
// its own environment variables and the user's locale and session; the
// program itself reads no command line and no environment.
//
//   COMPAT_HOST=sdl|null          the host (default sdl)
//   COMPAT_QUIT_AFTER_FRAMES=N    close the window after N presented frames
//   COMPAT_OS_VERSION=M.m         the Windows version reported (default 6.1)
//   COMPAT_D3D=10,9ex,9,8         the Direct3D libraries that load (default all)
//   COMPAT_AUDIO=dummy            the SDL host plays sound into SDL's dummy driver

#include "app/program_resources.h"
#include "platform/compat/locale_names.h"
#include "platform/compat/testing.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::string_view variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

int number(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The first of the POSIX locale variables that is set, in their precedence.
std::string_view localeName(const char* category)
{
    for (const char* name : {"LC_ALL", category, "LANG"})
        if (!variable(name).empty())
            return variable(name);
    return {};
}

std::string instanceDirectory()
{
    std::string base(variable("XDG_RUNTIME_DIR"));
    if (base.empty())
        base = "/tmp";
    std::string display(variable("WAYLAND_DISPLAY"));
    display += "|";
    display += variable("DISPLAY");
    return base + "/kesto-" + std::to_string(getuid()) + "-" +
           std::to_string(std::hash<std::string>{}(display) & 0xFFFFFFFFu);
}

void readOptions()
{
    compat::Options& options = compat::options();
    options.host = variable("COMPAT_HOST") == "null" ? compat::HostKind::Null : compat::HostKind::Sdl;
    if (options.host == compat::HostKind::Null)
        compat::useVirtualTime(1000);
    options.quitAfterFrames = number(variable("COMPAT_QUIT_AFTER_FRAMES"));
    std::string_view version = variable("COMPAT_OS_VERSION");
    if (!version.empty()) {
        std::size_t dot = version.find('.');
        options.osMajor = static_cast<DWORD>(number(version.substr(0, dot)));
        options.osMinor = dot == std::string_view::npos ? 0 : static_cast<DWORD>(number(version.substr(dot + 1)));
    }
    std::string_view direct3d = variable("COMPAT_D3D");
    if (!direct3d.empty())
        compat::selectDirect3DLibraries(direct3d);
    options.audioDummyDriver = variable("COMPAT_AUDIO") == "dummy";
    options.uiLanguage = compat::localeIdFromName(localeName("LC_MESSAGES"));
    options.userLocale = compat::localeIdFromName(localeName("LC_CTYPE"));
    options.instanceDirectory = instanceDirectory();
    options.measureMachine = true;
}

} // namespace

int main()
{
    kesto::installProgramResources();
    readOptions();
    return compat::runProgram(WinMain);
}
