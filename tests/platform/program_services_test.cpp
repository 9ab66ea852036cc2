// Version and product name, the user's language, the shell, the window
// section of the configuration.

#include "app/program_resources.h"
#include "app/startup.h"
#include "app/window_config.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "core/version_info.h"
#include "core/xml_document.h"
#include "platform/compat/testing.h"
#include "platform/shell_open.h"
#include "platform/user_language.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kesto::test {
namespace {

// Runs in a working directory whose last component is the given name.
class WorkingDirectory {
public:
    // Changes the working directory of the whole process, so the object has to be made before
    // readVersionInfo looks at the directory.
    explicit WorkingDirectory(const std::string& name)
    {
        std::filesystem::path dir = std::filesystem::path(folder_.path()) / name;
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }

private:
    // Each test case runs in a process of its own: the directory need not be
    // given back.
    TempFolder folder_;
};

TEST(VersionInfo, TheRecordGivesTheVersionAndThePlaceholderNameTheWorkingDirectorysName)
{
    installProgramResources();
    WorkingDirectory cwd("Orchard");
    // The placeholder is checked first, to show that readVersionInfo is what replaces it.
    EXPECT_EQ(narrow(productName()), "KestoProductName");
    readVersionInfo();
    EXPECT_EQ(narrow(productVersion()), "1.0.0.0");
    EXPECT_EQ(narrow(productName()), "Orchard");
}

TEST(VersionInfo, ANamedProductKeepsItsName)
{
    // The directory is named differently on purpose: if its name won over the product's, the
    // result would be "Orchard".
    WorkingDirectory cwd("Orchard");
    compat::options().productName = u"Lantern Bay";
    readVersionInfo();
    EXPECT_EQ(narrow(productName()), "Lantern Bay");
}

TEST(VersionInfo, WithoutARecordTheVersionIsUnknownAndTheNameComesFromTheDirectory)
{
    // The bytes are the UTF-8 form of "Été". The result is compared as UTF-16, because narrow()
    // cuts each unit to one char.
    WorkingDirectory cwd("\xC3\x89t\xC3\xA9");
    compat::options().versionRecord = false;
    readVersionInfo();
    EXPECT_EQ(narrow(productVersion()), "?.?.?");
    EXPECT_EQ(productName(), u"\u00C9t\u00E9") << "the 8-bit name converted as UTF-8";
}

// The user locale decides only where the interface language is 0, as in the 0x040C case.
struct LanguageCase {
    LCID ui;
    LCID user;
    const char* code;
};

// 0x0407 and 0x0807 share the primary language in their low ten bits, so both give "de". 2074,
// 1050 and 5146 are 0x081A, 0x041A and 0x141A: their primary language is the same 0x1A, and only
// the whole identifier separates them. With 0x8000 added the whole matches none of the three, and
// the answer falls back to "en".
TEST(UserLanguage, PrimaryLanguageDecidesAndTheSerboCroatianIdentifiersByWhole)
{
    for (LanguageCase c : {LanguageCase{0x0407, 0, "de"},
                           {0x0807, 0, "de"},
                           {2074, 0, "sr"},
                           {1050, 0, "hr"},
                           {5146, 0, "bs"},
                           {0x041A | 0x8000, 0, "en"},
                           {0x0453, 0, "kh"},
                           {0x0421, 0, "id"},
                           {0x007F, 0, "en"},
                           {0, 0x040C, "fr"},
                           {0, 0, "en"}}) {
        compat::options().uiLanguage = c.ui;
        compat::options().userLocale = c.user;
        EXPECT_EQ(userLanguageCode(), c.code) << c.ui << " " << c.user;
    }
}

TEST(OpenWithShell, HandsTheTargetToTheDesktopOpenerAsOneArgument)
{
    // The space and the semicolon would split the text in a command line; here it must arrive
    // unchanged. An empty target is passed on as well.
    openWithShell("https://example.org/a b;rm -rf x");
    openWithShell("");
    ASSERT_EQ(compat::shellOpens().size(), 2u);
    EXPECT_EQ(compat::shellOpens()[0], "https://example.org/a b;rm -rf x");
    EXPECT_EQ(compat::shellOpens()[1], "");
}

TEST(OpenWithShell, TargetsWithoutASchemeArePathsOfTheEngine)
{
    // A colon alone does not make a scheme: the drive prefix is dropped and the backslashes are
    // turned, while "mailto:" stays as it is.
    openWithShell("Z:\\tmp\\manual.pdf");
    openWithShell("mailto:someone@example.org");
    ASSERT_EQ(compat::shellOpens().size(), 2u);
    EXPECT_EQ(compat::shellOpens()[0], "/tmp/manual.pdf");
    EXPECT_EQ(compat::shellOpens()[1], "mailto:someone@example.org");
}

TEST(OpenWithShell, OtherCommandsAreRefused)
{
    HINSTANCE answer = ShellExecuteA(nullptr, "open", "cmd.exe", "/c echo", nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32; anything up to 32 is an error code.
    EXPECT_LE(reinterpret_cast<std::intptr_t>(answer), 32);
    EXPECT_TRUE(compat::shellOpens().empty());
}

TEST(WindowSection, EachKeyIsReadOnlyWhenPresent)
{
    // The listener has to be connected before the event is fired, or the section would not be
    // read.
    connectStartupHooks();
    fireSysConfig("<config><window single_instance=\"1\" alt_enter_fullscreen=\"2\"/></config>");
    // Held by reference, so the second configuration event below shows through the same variable.
    const WindowConfig& config = windowConfig();
    EXPECT_TRUE(config.singleInstance);
    EXPECT_TRUE(config.altEnterFullscreen);
    EXPECT_TRUE(config.touchCursor) << "absent: the default";
    EXPECT_TRUE(config.f1Help) << "absent: the default";

    fireSysConfig("<config><window f1_help=\"0\" touch_cursor=\"x\"/></config>");
    EXPECT_FALSE(config.f1Help);
    EXPECT_FALSE(config.touchCursor) << "text that is no number reads 0";
    EXPECT_TRUE(config.singleInstance) << "a later read without the key keeps the value";
    disconnectStartupHooks();
}

} // namespace
} // namespace kesto::test
