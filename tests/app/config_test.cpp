/*
 * Starts the headless application over configuration files written for each test and checks what
 * was read, in which order, and what the exit writes back. The fixture listens to the two
 * configuration events and records what each one saw; app_.boot() makes both arrive, the system
 * configuration first and then the load event with both roots. Files therefore have to be in the
 * folder before boot, and the user's file is looked at after exitAndWait has let the write finish.
 * System configurations are stored scrambled or inside an archive, while the default and the
 * user's file are plain.
 */
#include "app/app.h"
#include "app/exit.h"
#include "app/system_settings.h"
#include "app/window.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/user_folders.h"
#include "core/version_info.h"
#include "core/view_layout.h"
#include "core/xml_element.h"
#include "platform/compat/testing.h"
#include "platform/text/string_table.h"
#include "platform/user_language.h"
#include "tests/support/headless_app.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// What the configuration events delivered, in order.
struct Delivery {
    // The system event fills in only the name and sysRoot; the other fields keep their defaults.
    std::string event;
    bool sysRoot = false;
    bool userRoot = false;
    // Seen by the load event: whether the user configuration has "video".
    bool userVideo = false;
    // Orientation and path are copied at the moment of the load event, because only their values
    // at that time show whether the system readers had already run.
    int orientation = 0;
    std::string configPath;
};

class ConfigTest : public ::testing::Test {
protected:
    // Connected before the start-up listeners, so each runs first within its
    // event.
    ConfigTest()
    {
        sysId_ = Event<EventLoadSysConfigArgListType>::connect([this](const EventLoadSysConfigArgListType& args) {
            deliveries_.push_back({"sysconfig", args.root != nullptr});
        });
        loadId_ = Event<EventLoadConfigArgListType>::connect([this](const EventLoadConfigArgListType& args) {
            deliveries_.push_back({"load", args.sysRoot != nullptr, args.userRoot != nullptr,
                                   args.userRoot && args.userRoot->findChild("video"), App::orientation(),
                                   configFilePath()});
        });
    }

    // Both listeners capture this fixture, so they must be gone before its members are destroyed.
    ~ConfigTest() override
    {
        Event<EventLoadSysConfigArgListType>::disconnect(sysId_);
        Event<EventLoadConfigArgListType>::disconnect(loadId_);
    }

    // An ASSERT ends only the function it stands in: when the wait fails, the calling test is
    // marked as failed but goes on with its next line.
    void exitAndWait()
    {
        App::requestExit(false);
        ASSERT_TRUE(app_.runUntilQuit(3));
    }

    const test::TempFolder& folder() const { return app_.folder(); }

    test::HeadlessApp app_;
    std::vector<Delivery> deliveries_;
    int sysId_ = 0;
    int loadId_ = 0;
};

TEST_F(ConfigTest, InitOverAPackRunsTheSystemReadersBeforeTheLoadReaders)
{
    // The size element gives 1024 x 768 while the default's video element gives width 1 and x 7.
    // The width must come from the first, and x, which the size element does not set, from the
    // second.
    ASSERT_TRUE(test::buildArchive(
        folder(), "kesto_win/1.aeg",
        {{"kesto_win/sysconfig.kgc", "<sysconfig>\n\t<user_path use_user_path=\"1\" path=\"Studio\"/>\n"
                                     "\t<orientation allowed=\"right\"/>\n\t<size width=\"1024\" height=\"768\"/>\n"
                                     "</sysconfig>"},
         {"kesto_win/default.kgc", "<config><video x=\"7\" width=\"1\"/><system_settings>"
                                   "<bool name=\"tutorial\" name_key=\"k\"/></system_settings></config>"}}));
    app_.boot();

    ASSERT_EQ(deliveries_.size(), 2u);
    EXPECT_EQ(deliveries_[0].event, "sysconfig");
    EXPECT_TRUE(deliveries_[0].sysRoot) << "read from the archive, unscrambled";
    EXPECT_EQ(deliveries_[1].event, "load");
    EXPECT_EQ(deliveries_[1].orientation, kOrientationRight) << "the orientation reader ran before";
    EXPECT_NE(deliveries_[1].configPath.find("Studio\\KestoProductName\\config.kgc"), std::string::npos)
        << "the user_path reader ran before the user file was looked for: " << deliveries_[1].configPath;
    EXPECT_TRUE(deliveries_[1].userRoot) << "the plain default stands in for the missing user file";
    EXPECT_TRUE(deliveries_[1].userVideo);

    EXPECT_EQ(windowSettings().clientWidth, 1024) << "the size section wins over the saved size";
    EXPECT_EQ(windowSettings().x, 7);
    EXPECT_EQ(SystemSettings::boolSettings().count("tutorial"), 1u);
}

TEST_F(ConfigTest, ExitWritesTheUserConfigurationAndWaitsForTheWrite)
{
    ASSERT_TRUE(test::buildArchive(
        folder(), "kesto_win/1.aeg",
        {{"kesto_win/sysconfig.kgc", "<sysconfig><user_path use_user_path=\"1\" path=\"Studio\"/>"
                                     "<size width=\"1024\" height=\"768\"/></sysconfig>"},
         {"kesto_win/default.kgc",
          "<config><video x=\"7\"/><system_settings><bool name=\"tutorial\" name_key=\"k\"/></system_settings>"
          "</config>"}}));
    app_.boot();
    SystemSettings::addBool("seen", true);

    // Set after boot, so that only the write at exit is slowed. With one unfinished answer the
    // exit sleeps 100 ms, polls, sleeps another 100 ms and finds the write done, which makes the
    // 200 ms below.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    DWORD before = GetTickCount();
    exitAndWait();
    EXPECT_GE(GetTickCount() - before, 200u) << "the write was polled after a sleep of 100 ms, until done";
    // The whole text is compared, so a change to the order of elements, attributes or settings
    // shows here. "seen" was added after "tutorial" was loaded, yet it is written first.
    EXPECT_EQ(folder().read("user/Studio/KestoProductName/config.kgc"),
              "<config>\n"
              "\t<audio stream=\"255\" loop=\"255\" wave=\"255\" muted=\"0\"/>\n"
              "\t<video width=\"1024\" height=\"768\" x=\"7\" y=\"1048576\" fullscreen=\"0\" maximized=\"0\"/>\n"
              "\t<system_settings>\n"
              "\t\t<bool name=\"seen\" value=\"1\" show=\"0\" name_key=\"\" true_key=\"\" false_key=\"\"/>\n"
              "\t\t<bool name=\"tutorial\" value=\"0\" show=\"0\" name_key=\"k\" true_key=\"\" false_key=\"\"/>\n"
              "\t</system_settings>\n"
              "</config>\n");
    // The temporary name must not be left behind once the write is done.
    EXPECT_FALSE(folder().exists("user/Studio/KestoProductName/config.kgc.tmp"));
}

TEST_F(ConfigTest, TheUserFileWinsOverTheDefaultAndItsFlagsStartClear)
{
    // There is no user_path element here, so the user's file is config.kgc in the working
    // directory.
    folder().write("kesto_win/sysconfig.kgc", test::scrambledDocument("<sysconfig/>"));
    folder().write("kesto_win/default.kgc", "<config><language code=\"de\"/></config>");
    folder().write("config.kgc", "<config><language code=\"fr\"/><system_settings>"
                                 "<bool name=\"seen\" value=\"1\" show=\"1\"/></system_settings></config>");
    app_.boot();
    EXPECT_EQ(StringTable::instance().requestedCode(), "fr");
    // Starts as true so that the check below passes only if getBool really stores false.
    bool seen = true;
    ASSERT_TRUE(SystemSettings::getBool("seen", seen));
    EXPECT_FALSE(seen) << "a flag written as set starts clear in the next run";
}

TEST_F(ConfigTest, ADamagedUserFileGivesNoUserRootAndIsReplacedAtExit)
{
    folder().write("kesto_win/sysconfig.kgc", test::scrambledDocument("<sysconfig/>"));
    folder().write("kesto_win/default.kgc", "<config><language code=\"de\"/></config>");
    // Cut off inside an attribute value after 22 characters, which is the column the message
    // reports.
    folder().write("config.kgc", "<config><video width=\"");
    ::testing::internal::CaptureStderr();
    app_.boot();
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "config.kgc:1:22: not a well-formed document; it is skipped\n") << "told under its path";
    ASSERT_EQ(deliveries_.size(), 2u);
    EXPECT_TRUE(deliveries_[1].sysRoot);
    EXPECT_FALSE(deliveries_[1].userRoot);
    // Damaged is not the same as missing: only a missing user file is replaced by the default, so
    // "de" must not be picked up and the language comes from the system.
    EXPECT_EQ(StringTable::instance().requestedCode(), userLanguageCode()) << "the default file is not read instead";
    EXPECT_EQ(windowSettings().clientWidth, 800);

    exitAndWait();
    // 16 characters are just enough for the opening tag, the line break, the tab and the start of
    // the audio element.
    EXPECT_EQ(folder().read("config.kgc").substr(0, 16), "<config>\n\t<audio");
}

TEST_F(ConfigTest, FirstRunReadsTheDefaultAndCreatesTheUserFileInTheWorkingDirectory)
{
    // The size element has a width but no height, and the written video element shows the height
    // as 0.
    folder().write("kesto_win/sysconfig.kgc", test::scrambledDocument("<sysconfig><size width=\"640\"/></sysconfig>"));
    folder().write("kesto_win/default.kgc", "<config><language code=\"de\"/></config>");
    app_.boot();
    EXPECT_EQ(StringTable::instance().requestedCode(), "de");
    // Reading the default must not create the user's file; only the exit does.
    EXPECT_FALSE(folder().exists("config.kgc"));
    exitAndWait();
    std::string written = folder().read("config.kgc");
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(written.rfind("<config>\n\t<audio stream=\"255\" loop=\"255\" wave=\"255\" muted=\"0\"/>\n"
                            "\t<video width=\"640\" height=\"0\" ",
                            0),
              0u)
        << written;
    EXPECT_NE(written.find("\t<system_settings/>\n</config>\n"), std::string::npos);
}

TEST_F(ConfigTest, AnUnreadableSystemConfigurationEndsLoadingWithNoRoot)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The plain document is well formed, but a system configuration must be stored scrambled, so
    // its width of 640 is not taken and the width stays 800. Both events still arrive, with null
    // roots, so their listeners have to cope with that.
    const Case cases[] = {{"missing", ""}, {"stored plain", "<sysconfig><size width=\"640\"/></sysconfig>"}};
    for (const Case& c : cases) {
        // Each case boots an application of its own and shuts it down at the end; the fixture's
        // app_ is never booted here. The record is cleared because the listeners belong to the
        // fixture and outlive each case.
        test::HeadlessApp app;
        deliveries_.clear();
        if (!c.bytes.empty())
            app.folder().write("kesto_win/sysconfig.kgc", c.bytes);
        app.boot();
        ASSERT_EQ(deliveries_.size(), 2u) << c.what;
        EXPECT_FALSE(deliveries_[0].sysRoot) << c.what;
        EXPECT_FALSE(deliveries_[1].sysRoot) << c.what;
        EXPECT_FALSE(deliveries_[1].userRoot) << c.what;
        EXPECT_EQ(windowSettings().clientWidth, 800) << c.what;
        app.shutdown();
    }
}

} // namespace
} // namespace kesto
