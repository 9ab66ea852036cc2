/*
 * Checks how the Win32 shell folder lookup maps roaming and local application data onto host
 * paths, read back as UTF-8 with the host root shown as drive Z.
 */
#include "platform/compat/testing.h"
#include "platform/compat/u16.h"
#include "platform/compat/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Folds any result other than S_OK into the text "(failed)", so tests compare success and failure
// the same way.
std::string folderPath(int folder)
{
    char16_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return "(failed)";
    return compat::utf16ToUtf8(path);
}

TEST(CompatShellFolders, RoamingIsTheXdgDataHomeAndLocalTheConfigHome)
{
    setenv("HOME", "/home/k\xC3\xA4ytt\xC3\xA4j\xC3\xA4", 1);
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CONFIG_HOME", "/etc/xdg-config", 1);
    EXPECT_EQ(folderPath(CSIDL_APPDATA), "Z:\\home\\k\xC3\xA4ytt\xC3\xA4j\xC3\xA4\\.local\\share");
    EXPECT_EQ(folderPath(CSIDL_LOCAL_APPDATA), "Z:\\etc\\xdg-config");

    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(folderPath(CSIDL_APPDATA), "Z:\\home\\k\xC3\xA4ytt\xC3\xA4j\xC3\xA4\\.local\\share");
}

TEST(CompatShellFolders, TheTestOptionPointsBothFoldersAtOneHostFolder)
{
    compat::useUserFolders("/tmp/kesto-users");
    EXPECT_EQ(folderPath(CSIDL_APPDATA), "Z:\\tmp\\kesto-users");
    EXPECT_EQ(folderPath(CSIDL_LOCAL_APPDATA), "Z:\\tmp\\kesto-users");
    // The empty string drops the override, so the next lookup follows XDG_CONFIG_HOME again.
    compat::useUserFolders("");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(folderPath(CSIDL_LOCAL_APPDATA), "Z:\\cfg");
}

TEST(CompatShellFolders, UnknownFoldersAndPathsBeyondTheBufferFail)
{
    EXPECT_EQ(folderPath(0x0005), "(failed)");
    // The 301-character host path cannot fit in MAX_PATH (260) characters, so the lookup has to
    // fail and not truncate.
    compat::useUserFolders("/" + std::string(300, 'x'));
    EXPECT_EQ(folderPath(CSIDL_APPDATA), "(failed)");
}

} // namespace
