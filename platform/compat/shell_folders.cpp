/*
 * Finds the two application data folders and gives them as engine paths. A folder set with
 * useUserFolders serves for both; otherwise baseDirectory takes the XDG variable or falls back to
 * homeFolder. An empty host path means that no folder was found, and SHGetFolderPathW turns it
 * into E_FAIL.
 */
#include "platform/compat/paths.h"
#include "platform/compat/testing.h"
#include "platform/compat/u16.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace compat {
namespace {

std::string& userFoldersOverride()
{
    static std::string folder;
    return folder;
}

// A relative HOME is passed over in favour of the user database; with neither, the result is
// empty.
std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// An XDG base directory: the variable when it holds an absolute path, else
// the fallback below the home folder.
std::string baseDirectory(const char* variable, const char* belowHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    // Without a home folder the fallback must not turn into "/.config" at the root.
    std::string home = homeFolder();
    return home.empty() ? "" : home + belowHome;
}

} // namespace

// An empty folder takes the override away again.
void useUserFolders(const std::string& hostFolder)
{
    userFoldersOverride() = hostFolder;
}

} // namespace compat

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path)
{
    if (!path)
        return E_FAIL;
    // Failures from here on leave the caller an empty string.
    path[0] = 0;
    std::string host;
    // The folder id is the low byte; flags above it are dropped, so a request to create the folder
    // has no effect.
    int which = folder & 0xFF;
    if (which != CSIDL_APPDATA && which != CSIDL_LOCAL_APPDATA)
        return E_FAIL;
    if (!compat::userFoldersOverride().empty())
        host = compat::userFoldersOverride();
    else if (which == CSIDL_APPDATA)
        host = compat::baseDirectory("XDG_DATA_HOME", "/.local/share");
    else
        host = compat::baseDirectory("XDG_CONFIG_HOME", "/.config");
    if (host.empty())
        return E_FAIL;
    std::u16string text = compat::utf8ToUtf16(compat::toEnginePath(host));
    // The caller's buffer must hold MAX_PATH units, and one of them is for the terminator that
    // copy does not write.
    if (text.size() >= MAX_PATH)
        return E_FAIL;
    text.copy(path, text.size());
    path[text.size()] = 0;
    return S_OK;
}
