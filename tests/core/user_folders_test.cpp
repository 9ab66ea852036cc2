/*
 * Checks where the profiles and configuration files are placed. A test fires the system
 * configuration event with a parsed document, the connected hooks take the settings from its
 * user_path section, and the path functions build on them, creating folders when asked for a path.
 * One temporary folder is the working directory and another plays the user's folder.
 */
#include "app/startup.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "core/user_folders.h"
#include "core/version_info.h"
#include "core/xml_document.h"
#include "platform/compat/paths.h"
#include "platform/compat/testing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

class UserFoldersTest : public ::testing::Test {
protected:
    UserFoldersTest()
    {
        folder_.enter();
        home_.write("placeholder", "");
        compat::useUserFolders(home_.path());
        connectStartupHooks();
    }

    // The hooks would otherwise stay connected after the fixture is gone, and the next test
    // connects them again.
    ~UserFoldersTest() override { disconnectStartupHooks(); }

    // Fires the system configuration event with the document, as the
    // configuration loader does.
    void loadSysConfig(const std::string& text)
    {
        XmlElement* root = test::parseDocumentText(text);
        ASSERT_NE(root, nullptr);
        fireEvent<EventLoadSysConfigArgListType>(root);
        // The document goes away right after the event, so a handler has to copy whatever it wants
        // to keep.
        freeXmlDocument(root);
    }

    test::TempFolder folder_;
    test::TempFolder home_;
};

TEST_F(UserFoldersTest, WithoutTheSectionBothFilesAreInTheWorkingDirectory)
{
    loadSysConfig("<sysconfig><window/></sysconfig>");
    EXPECT_EQ(profilesFilePath(), "profiles.kvs");
    EXPECT_EQ(configFilePath(), "config.kgc");

    // A value of 0 switches the section off even though a path is given.
    loadSysConfig("<sysconfig><user_path use_user_path=\"0\" path=\"Studio\"/></sysconfig>");
    EXPECT_EQ(profilesFilePath(), "profiles.kvs");
}

TEST_F(UserFoldersTest, TheSectionPlacesTheFilesInCreatedUserFoldersWithUtf8Names)
{
    // The name is UTF-16. Its U+00E4 must appear in the path as the two UTF-8 bytes C3 A4.
    productName() = u"K\u00E4sto";
    loadSysConfig("<sysconfig><user_path use_user_path=\"1\" path=\"Studio &amp; Co\" suffix=\" Beta\"/>"
                  "</sysconfig>");
    // The order is user folder, path, then product name and suffix joined without a separator; the
    // space comes from the suffix itself.
    std::string folder = compat::toEnginePath(home_.path()) + "\\Studio & Co\\K\xC3\xA4sto Beta\\";
    EXPECT_EQ(profilesFilePath(), folder + "profiles.kvs");
    EXPECT_EQ(configFilePath(), folder + "config.kgc");
    EXPECT_TRUE(home_.exists("Studio & Co/K\xC3\xA4sto Beta"));

    // Computed once: a later change of the settings keeps the folder.
    loadSysConfig("<sysconfig><user_path use_user_path=\"1\"/></sysconfig>");
    EXPECT_EQ(profilesFilePath(), folder + "profiles.kvs");
}

TEST_F(UserFoldersTest, WithoutAShellFolderTheFolderIsRelative)
{
    // With this 401-character path no shell folder is found, so the result starts at Saves and
    // lies below the working directory.
    compat::useUserFolders("/" + std::string(400, 'x'));
    productName() = u"Game";
    loadSysConfig("<sysconfig><user_path use_user_path=\"1\" path=\"Saves\"/></sysconfig>");
    EXPECT_EQ(configFilePath(), "Saves\\Game\\config.kgc");
    EXPECT_TRUE(folder_.exists("Saves/Game"));
}

TEST_F(UserFoldersTest, CreateDirectoriesMakesEveryFolderOnTheWay)
{
    // A name is created as a folder when a separator follows it, as with c here; d below has none.
    EXPECT_TRUE(createDirectories("a\\b\\c\\"));
    EXPECT_TRUE(folder_.exists("a/b/c"));
    EXPECT_TRUE(createDirectories("a\\b\\c\\d")) << "existing folders are fine; the last name is a file's";
    EXPECT_FALSE(folder_.exists("a/b/c/d"));
    folder_.write("file", "x");
    // A plain file stands where a folder is needed, which must be reported as a failure.
    EXPECT_FALSE(createDirectories("file\\sub\\"));
    std::string absolute = compat::toEnginePath(folder_.path()) + "\\x\\y\\";
    EXPECT_TRUE(createDirectories(absolute));
    EXPECT_TRUE(folder_.exists("x/y"));
}

} // namespace
} // namespace kesto
