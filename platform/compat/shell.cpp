// Opening a URL or file: the one command form the program uses is handed to
// the desktop's opener (xdg-open) as a single argument, never through a
// shell, so the target text cannot run commands.

#include "platform/compat/paths.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::string_view kHandlerPrefix = "url.dll,FileProtocolHandler ";
constexpr std::intptr_t kStarted = 42;
constexpr std::intptr_t kNoAssociation = 31;
constexpr std::intptr_t kNotFound = 2;

// "https://...", "mailto:..." have a scheme; "Z:\x" and "docs\a.pdf" are
// paths (a one-letter scheme is a drive).
bool hasScheme(std::string_view target)
{
    std::size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (char c : target.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

HINSTANCE answer(std::intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

// Starts the opener detached: the intermediate child exits at once and is
// reaped here, the opener itself is adopted by init.
bool startOpener(const std::string& target)
{
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            const char* argv[] = {"xdg-open", target.c_str(), nullptr};
            execvp(argv[0], const_cast<char* const*>(argv));
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return true;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR, int)
{
    if (!operation || std::string_view(operation) != "open" || !file || strcasecmp(file, "rundll32.exe") != 0 ||
        !parameters)
        return answer(kNoAssociation);
    std::string_view text(parameters);
    if (text.substr(0, kHandlerPrefix.size()) != kHandlerPrefix)
        return answer(kNoAssociation);
    std::string target(text.substr(kHandlerPrefix.size()));
    if (!target.empty() && !hasScheme(target)) {
        std::optional<std::string> hostPath = compat::toHostPath(target);
        if (!hostPath)
            return answer(kNotFound);
        target = *hostPath;
    }
    if (compat::options().host == compat::HostKind::Null) {
        compat::shellOpens().push_back(target);
        return answer(kStarted);
    }
    return answer(startOpener(target) ? kStarted : kNotFound);
}
