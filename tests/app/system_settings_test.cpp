/*
 * Checks the store of named settings behind SystemSettings, and the two check-box values that
 * start-up registers. Settings enter the store through addBool or a parsed user configuration and
 * are examined through getBool, the two maps or the written XML. The check-box tests find a value
 * by its name, then work it through get and set and watch the state behind it. All this state is
 * shared and outlives a single call: several tests count on a store that is empty when they begin.
 */
#include "app/app.h"
#include "app/startup.h"
#include "app/system_settings.h"
#include "app/window.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/output_buffer.h"
#include "core/startup_hooks.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "platform/audio/audio.h"
#include "screen_items/checkbox_value.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// The result is the whole text of the section, tabs and final line feed included, so the tests can
// compare it exactly.
std::string writtenSection()
{
    XmlWriter writer;
    SystemSettings::writeSection(writer);
    return writer.buffer().joined();
}

// ASSERT_NE needs a function that returns void. On a text that does not parse it leaves this
// helper before readSection, but the calling test goes on.
void readUserConfig(const std::string& text)
{
    XmlElement* root = test::parseDocumentText(text);
    ASSERT_NE(root, nullptr);
    SystemSettings::readSection(root);
    // The tests look at names and keys after this, so a setting must not depend on the tree it was
    // read from.
    freeXmlDocument(root);
}

TEST(SystemSettings, FlagsAreAddedOnceAndSetOnlyWhenTheyExist)
{
    // Starts as true so that a failed read which cleared it would be noticed.
    bool value = true;
    EXPECT_FALSE(SystemSettings::getBool("hint_seen", value));
    EXPECT_TRUE(value) << "untouched";
    EXPECT_FALSE(SystemSettings::setBool("hint_seen", true));

    EXPECT_TRUE(SystemSettings::addBool("hint_seen", true));
    EXPECT_FALSE(SystemSettings::addBool("hint_seen", false)) << "an existing name keeps its value";
    ASSERT_TRUE(SystemSettings::getBool("hint_seen", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(SystemSettings::setBool("hint_seen", false));
    // The variable still holds true from the read before, so false here shows that setBool reached
    // the store.
    SystemSettings::getBool("hint_seen", value);
    EXPECT_FALSE(value);
    EXPECT_FALSE(SystemSettings::getBool("Hint_seen", value)) << "names are exact";
}

TEST(SystemSettings, ReadingTakesNamesAndKeysButNeverValues)
{
    // Stored as true first: the false expected after the read then shows that the entry was
    // replaced, not left alone.
    SystemSettings::addBool("music", true);
    // None of the numbers given here is zero, so taking over a value of 3, a range of 1 to 9 or a
    // show of 1 would be noticed in the checks that follow.
    readUserConfig("<config><system_settings>"
                   "<bool name=\"music\" value=\"1\" show=\"1\" name_key=\"k_music\" true_key=\"k_on\" false_key=\"k_off\"/>"
                   "<float name=\"speed\" value=\"3\" show=\"1\" name_key=\"k_speed\" low_value=\"1\" low_key=\"k_slow\""
                   " high_value=\"9\" high_key=\"k_fast\"/>"
                   "<slider name=\"gamma\" name_key=\"k_gamma\"/>"
                   "<bool name=\"bare\"/>"
                   "</system_settings></config>");

    const BoolSetting& music = SystemSettings::boolSettings().at("music");
    EXPECT_FALSE(music.value) << "a setting of the same name is replaced, and starts false";
    EXPECT_FALSE(music.show);
    EXPECT_EQ(music.nameKey, "k_music");
    EXPECT_EQ(music.trueKey, "k_on");
    EXPECT_EQ(music.falseKey, "k_off");
    EXPECT_EQ(SystemSettings::boolSettings().at("bare").trueKey, "") << "a missing attribute is empty";

    const FloatSetting& speed = SystemSettings::floatSettings().at("speed");
    EXPECT_EQ(speed.value, 0.0f);
    EXPECT_EQ(speed.lowValue, 0.0f);
    EXPECT_EQ(speed.highValue, 0.0f);
    EXPECT_FALSE(speed.show);
    EXPECT_EQ(speed.nameKey, "k_speed");
    EXPECT_EQ(speed.lowKey, "k_slow");
    EXPECT_EQ(speed.highKey, "k_fast");
    EXPECT_EQ(SystemSettings::floatSettings().count("gamma"), 1u) << "any child not named bool is numeric";

    // Two ways of having nothing to read: no root at all, and a root without the section. The two
    // bools counted afterwards are "music" and "bare".
    SystemSettings::readSection(nullptr);
    readUserConfig("<config><video/></config>");
    EXPECT_EQ(SystemSettings::boolSettings().size(), 2u) << "no user configuration or section changes nothing";
}

// The float stands first in the text and "zeta" is stored before "alpha", so the expected order
// cannot come from the order of arrival. The name key is parsed to "z&" and has to be escaped
// again when written.
TEST(SystemSettings, WritingListsBoolsThenFloatsInNameOrder)
{
    EXPECT_EQ(writtenSection(), "<system_settings/>\n") << "an empty store";
    readUserConfig("<config><system_settings>"
                   "<float name=\"speed\" name_key=\"s\" low_key=\"l\" high_key=\"h\"/>"
                   "<bool name=\"zeta\" name_key=\"z&amp;\" true_key=\"t\" false_key=\"f\"/>"
                   "</system_settings></config>");
    // addBool takes no keys and no show flag, so this entry is written with three empty keys and
    // show 0.
    SystemSettings::addBool("alpha", true);
    EXPECT_EQ(writtenSection(),
              "<system_settings>\n"
              "\t<bool name=\"alpha\" value=\"1\" show=\"0\" name_key=\"\" true_key=\"\" false_key=\"\"/>\n"
              "\t<bool name=\"zeta\" value=\"0\" show=\"0\" name_key=\"z&amp;\" true_key=\"t\" false_key=\"f\"/>\n"
              "\t<float name=\"speed\" value=\"0\" show=\"0\" name_key=\"s\" low_value=\"0\" low_key=\"l\""
              " high_value=\"0\" high_key=\"h\"/>\n"
              "</system_settings>\n");
}

// Connects the start-up hooks and records the id of each check-box update, in order, for the
// length of one test.
class CheckboxValuesTest : public ::testing::Test {
protected:
    CheckboxValuesTest()
    {
        connectStartupHooks();
        updates_ = Event<EventUpdateCheckboxArgListType>::connect(
            [this](const EventUpdateCheckboxArgListType& args) { fired_.push_back(args.id); });
    }
    ~CheckboxValuesTest() override
    {
        // The handler holds a pointer to this fixture, so it has to be disconnected before the
        // fixture is destroyed. A later update would otherwise write to a vector that is gone.
        Event<EventUpdateCheckboxArgListType>::disconnect(updates_);
        disconnectStartupHooks();
    }

    int updates_ = 0;
    std::vector<unsigned> fired_;
};

TEST_F(CheckboxValuesTest, MuteAllAndFullscreenAreTheFirstTwoValues)
{
    EXPECT_EQ(findCheckboxValue("mute_all"), 1u);
    EXPECT_EQ(findCheckboxValue("fullscreen"), 2u);
    disconnectStartupHooks();
    connectStartupHooks();
    // With ids 1 and 2 taken, registering both values again would use up id 4 as well.
    EXPECT_EQ(checkboxValueById(4), nullptr) << "a second start-up registers nothing again";
}

TEST_F(CheckboxValuesTest, MuteAllMutesEverySound)
{
    const CheckboxValue* mute = checkboxValueById(findCheckboxValue("mute_all"));
    ASSERT_NE(mute, nullptr);
    EXPECT_FALSE(mute->get());
    mute->set(true);
    EXPECT_TRUE(audioMuted);
    EXPECT_EQ(masterVolume, 0.0f);
    EXPECT_TRUE(mute->get());
    // A volume that muting never sets serves as a marker: had the second set(true) been carried
    // out, it would be 0 again.
    masterVolume = 0.5f;
    mute->set(true);
    EXPECT_EQ(masterVolume, 0.5f) << "an unchanged value does nothing";
    mute->set(false);
    EXPECT_FALSE(audioMuted);
    // Unmuting goes to full volume, not back to the 0.5 from before.
    EXPECT_EQ(masterVolume, 1.0f);
    setMuted(true);
    EXPECT_TRUE(mute->get()) << "the mute actions and the value share the one flag";
    // The flag is shared, so it is put back to unmuted at the end.
    mute->set(false);
}

TEST_F(CheckboxValuesTest, FullscreenFiresTheUpdateWithItsId)
{
    const CheckboxValue* fullscreen = checkboxValueById(findCheckboxValue("fullscreen"));
    ASSERT_NE(fullscreen, nullptr);
    EXPECT_FALSE(fullscreen->get());
    fullscreen->set(true);
    EXPECT_TRUE(windowSettings().startFullScreen) << "before the window exists it starts in full screen";
    EXPECT_TRUE(fullscreen->get());
    App::setFullscreen(false);
    // One update comes from set(true) and one from App::setFullscreen, so both ways of switching
    // report the same id.
    EXPECT_EQ(fired_, (std::vector<unsigned>{2u, 2u}));
}

} // namespace
} // namespace kesto
