/*
 * Works out where the profile and configuration files live and creates the folders for them. The
 * event connected by connectUserFolderHooks hands the system configuration to readUserPathSection,
 * which fills the shared settings that both path functions consult. Each folder is computed once
 * and cached, so the section has to be read before the first path is asked for: a later read
 * changes the settings but not a folder already cached.
 */
#include "core/user_folders.h"

#include "core/config_events.h"
#include "core/path_text.h"
#include "core/startup_hooks.h"
#include "core/version_info.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "platform/compat/u16.h"
#include "platform/compat/win32.h"

#include <optional>

namespace kesto {
namespace {

struct UserPathSettings {
    bool useUserPath = false;
    std::u16string path;
    std::u16string suffix;
    // Computed on first use and kept for the rest of the run.
    std::optional<std::string> roamingFolder;
    std::optional<std::string> localFolder;
};

UserPathSettings& settings()
{
    static UserPathSettings userPath;
    return userPath;
}

std::string fileInFolder(int folder, std::optional<std::string>& cached, const char* name)
{
    // Without user paths the bare name is returned and nothing is cached, so switching them on
    // later still takes effect.
    if (!settings().useUserPath)
        return name;
    if (!cached) {
        cached.emplace();
        userFolderPath(folder, *cached);
    }
    return *cached + name;
}

} // namespace

void readUserPathSection(const XmlElement* root)
{
    const XmlElement* section = root ? root->findChild("user_path") : nullptr;
    if (!section)
        return;
    UserPathSettings& userPath = settings();
    std::int32_t use = 0;
    section->readInt("use_user_path", use, 0);
    userPath.useUserPath = use != 0;
    // Cleared first, so that an attribute missing from this section does not leave the text of an
    // earlier read.
    userPath.path.clear();
    userPath.suffix.clear();
    if (const char* path = section->findAttribute("path"))
        decodeXmlText(path, userPath.path);
    if (const char* suffix = section->findAttribute("suffix"))
        decodeXmlText(suffix, userPath.suffix);
}

void userFolderPath(int folder, std::string& out)
{
    // Names are kept as UTF-8 throughout, so that folders of users and
    // products with names beyond ASCII come out as they are.
    char16_t shellPath[MAX_PATH];
    out.clear();
    if (SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, shellPath) == S_OK)
        out = compat::utf16ToUtf8(shellPath);
    if (!out.empty() && !pathEndsWithSeparator(out))
        out += '\\';
    const UserPathSettings& userPath = settings();
    if (!userPath.path.empty())
        out += compat::utf16ToUtf8(userPath.path) + '\\';
    // The suffix joins the product name directly: path "Studio", product "Game" and suffix "Demo"
    // end in "Studio\GameDemo\".
    out += compat::utf16ToUtf8(productName());
    if (!userPath.suffix.empty())
        out += compat::utf16ToUtf8(userPath.suffix);
    out += '\\';
    // The closing backslash added above makes the last folder count too, as only names followed by
    // one are created.
    createDirectories(out);
}

bool createDirectories(const std::string& path)
{
    // With a drive the search starts past its backslash at index 2: for "C:\Users\Me\" the first
    // match is at 8, so "C:\Users" is tried first, then "C:\Users\Me".
    std::size_t from = path.size() > 1 && path[1] == ':' ? 4 : 0;
    for (std::size_t at = path.find('\\', from); at != std::string::npos; at = path.find('\\', at + 1)) {
        // A leading backslash has no folder name before it.
        if (at == 0)
            continue;
        if (!CreateDirectoryA(path.substr(0, at).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

std::string profilesFilePath()
{
    return fileInFolder(CSIDL_APPDATA, settings().roamingFolder, "profiles.kvs");
}

std::string configFilePath()
{
    return fileInFolder(CSIDL_LOCAL_APPDATA, settings().localFolder, "config.kgc");
}

void connectUserFolderHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(
        [](const EventLoadSysConfigArgListType& args) { readUserPathSection(args.root); });
}

} // namespace kesto
