// The string actions run from documents on string sprites of a layer, with
// the test font and string table: the key, typing and decorating on the
// sprite's clock, alignment, letters, the version text, the tape program and
// the two conditions.

#include "actions/string_actions.h"
#include "core/clock.h"
#include "core/random_stream.h"
#include "core/version_info.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "tests/support/action_scene.h"
#include "tests/support/string_sprite_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Cuts each UTF-16 unit down to one char, which is enough for the plain letters of the test
// strings.
std::string narrowText(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Puts one string sprite, "label", into a loaded layer and runs lists about it. Time moves only
// when a test calls frame(), so typing and decorating can be checked at exact moments.
class StringActionsTest : public test::ActionScene {
protected:
    StringActionsTest()
    {
        registerStringActions();
        connectWatchedHooks();
        room = pushLayer("room");
        // Steps until the layer reports that no loading is left, before any sprite is added.
        while (room->loadStep()) {
        }
        label = addString("label", "<string key=\"word\"/>");
        // A clock of its own, so a test can pause the typing without stopping the ticks that drive
        // the action runs.
        label->clock = Clock::get("typing");
        test::markLog().clear();
    }
    // The clock is found by name, not owned by the fixture, so a pause left by a test that stopped
    // early must not reach the next one.
    ~StringActionsTest() override { Clock::get("typing")->resume(true); }

    StringSprite* addString(const char* name, const char* element)
    {
        // release() gives up the smart pointer's ownership before the room takes the sprite.
        StringSprite* sprite = test::StringSpriteScene::makeSprite(element, room).release();
        sprite->name = name;
        room->addSprite(sprite, nullptr);
        return sprite;
    }

    // Runs the actions about the label; true when the list ended at once.
    bool runOnLabel(const std::string& actions) { return run("<list>" + actions + "</list>", Context{room, label}); }

    // One tick after `milliseconds`: the scene, then the runs.
    static void frame(unsigned milliseconds)
    {
        // The order matters: the sprites are updated before the runs look at them, so a list that
        // waits for typing goes on in the same frame in which the last letter appears.
        test::StringSpriteScene::advance(milliseconds);
        LayerStack::updateAll();
        tick();
    }

    std::string shown(StringSprite* sprite = nullptr)
    {
        std::u16string text;
        (sprite ? sprite : label)->getText(text);
        return narrowText(text);
    }

    test::StringSpriteScene scene;
    Layer* room = nullptr;
    StringSprite* label = nullptr;
};

TEST_F(StringActionsTest, SetStringWithoutTypingShowsAtOnceAndEmptiesTheFrameUnlessKept)
{
    // Switched off beforehand, so the text can appear only if the action turns the entry back on.
    label->showEntryText = false;
    label->prefix = u"<";
    label->suffixKey = "post";
    // Nothing is typed without a speed or a duration, so even with wait="1" the list ends within
    // the call.
    EXPECT_TRUE(runOnLabel(R"(<set_string key="ten" wait="1"/><test_mark tag="shown"/>)"));
    EXPECT_EQ(takeMarks(), Marks{"shown"});
    EXPECT_EQ(shown(), "abcdefghij");
    EXPECT_EQ(label->typedCount, -1);

    // The expected text carries two things. "<" and ">" are the literals, "[" and "]" stand for
    // the texts of the keys "pre" and "post". A row of "<[abc" means that "<abc" is shown and that
    // the prefix key is kept.
    const struct {
        const char* attributes;
        const char* text;
    } cases[] = {
        {"", "abc"},
        {R"(keep_prefix="1")", "<[abc"},
        {R"(keep_suffix="1")", "abc]>"},
        {R"(keep_prefix="1" keep_suffix="1")", "<[abc]>"},
        {R"(keep_prefix="0" keep_suffix="0")", "abc"},
    };
    for (const auto& c : cases) {
        // Refilled for every row, because the action empties whatever it is not told to keep.
        label->prefix = u"<";
        label->prefixKey = "pre";
        label->suffix = u">";
        label->suffixKey = "post";
        // The literal wins over the key; emptying both leaves nothing.
        runOnLabel(std::string(R"(<set_string key="word" )") + c.attributes + "/>");
        // A literal hides the text of its key, so the bracket is taken out where the literal is
        // kept. The original row still serves for the key checks below.
        std::string expected = c.text;
        if (expected.find('<') != std::string::npos)
            expected.erase(expected.find('['), 1);
        if (expected.find('>') != std::string::npos)
            expected.erase(expected.find(']'), 1);
        EXPECT_EQ(shown(), expected) << c.attributes;
        EXPECT_EQ(label->prefixKey.empty(), std::string(c.text).find('[') == std::string::npos) << c.attributes;
        EXPECT_EQ(label->suffixKey.empty(), std::string(c.text).find(']') == std::string::npos) << c.attributes;
    }
}

TEST_F(StringActionsTest, TypingAtASpeedHoldsTheListForItsTimeOnTheSpritesClock)
{
    // Twenty letters, the kept prefix included.
    label->prefix = u"0123456789";
    // Ten kept letters and ten new ones at 10 a second take two seconds: 1000 ms types 10, the
    // paused 500 ms add none, 900 ms bring it to 19, and the last 100 ms finish it.
    runOnLabel(R"(<set_string key="ten" keep_prefix="1" type_speed="10" wait="1"/><test_mark tag="typed"/>)");
    EXPECT_EQ(label->typedCount, 0);
    frame(1000);
    EXPECT_EQ(label->typedCount, 10);
    Clock::get("typing")->pause();
    frame(500);
    EXPECT_EQ(label->typedCount, 10) << "a paused clock holds the typing";
    Clock::get("typing")->resume(true);
    frame(900);
    EXPECT_EQ(label->typedCount, 19);
    EXPECT_TRUE(takeMarks().empty());
    frame(100);
    // The count goes back to -1 when the typing ends, instead of staying at 20.
    EXPECT_EQ(label->typedCount, -1);
    EXPECT_EQ(takeMarks(), Marks{"typed"});
    EXPECT_EQ(actions::stringWaitCount(), 0u);
}

TEST_F(StringActionsTest, TypingForADurationSetsTheSpeedFromTheLengthAndTheSameKeyTypesAgain)
{
    label->prefix = u"0123456789";
    // Twenty letters in half a second make 40 a second, so 200 ms later 8 are typed.
    runOnLabel(R"(<set_string key="ten" keep_prefix="1" type_duration="0.5"/>)");
    EXPECT_FLOAT_EQ(label->typingSpeed, 40.0f);
    frame(200);
    EXPECT_EQ(label->typedCount, 8);
    runOnLabel(R"(<set_string key="ten" keep_prefix="1" type_speed="5"/>)");
    EXPECT_EQ(label->typedCount, 0) << "the same key types again from the first letter";
    EXPECT_FLOAT_EQ(label->typingSpeed, 5.0f);
}

TEST_F(StringActionsTest, WaitDoneTypingHoldsUntilTheTextIsTyped)
{
    // set_string has no wait here, so the list moves on and the next action does the holding.
    // Three letters at 10 a second need 300 ms: still held at 200, released at 300.
    runOnLabel(R"(<set_string key="word" type_speed="10"/><wait_done_typing/><test_mark tag="done"/>)");
    frame(200);
    EXPECT_TRUE(takeMarks().empty());
    frame(100);
    EXPECT_EQ(takeMarks(), Marks{"done"});
    // With no such string there is nothing to wait for, and the list ends at once.
    EXPECT_TRUE(runOnLabel(R"(<wait_done_typing string="nobody"/><test_mark tag="none"/>)"));
    EXPECT_EQ(takeMarks(), Marks{"none"});
}

TEST_F(StringActionsTest, AWaitEndsWhenItsSpriteIsDestroyed)
{
    // Ten letters at one a second would hold the list for ten seconds, so a mark after 10 ms can
    // come only from the loss of the sprite.
    runOnLabel(R"(<set_string key="ten" type_speed="1" wait="1"/><test_mark tag="gone"/>)");
    room->removeSprite(label);
    delete label;
    label = nullptr;
    frame(10);
    EXPECT_EQ(takeMarks(), Marks{"gone"});
    // The wait itself must be gone too, not just the list released.
    EXPECT_EQ(actions::stringWaitCount(), 0u);
}

TEST_F(StringActionsTest, DecoratingSetsItsThreeStylesAndHoldsUntilDone)
{
    // Underline, strike-through and invert are replaced as a group: the two set here go because
    // the action does not name them. Multi-line lies outside the group and stays.
    label->styleFlags = kStyleStrikeThrough | kStyleInvert | kStyleMultiLine;
    runOnLabel(R"(<decorate_string underline="1" decorate_speed="10" wait="1"/><test_mark tag="decorated"/>)");
    EXPECT_EQ(label->styleFlags, kStyleUnderline | kStyleMultiLine);
    EXPECT_EQ(label->decorateCount, 0);
    // The text has three letters, so at 10 a second the decorating takes 300 ms.
    frame(200);
    EXPECT_TRUE(takeMarks().empty());
    frame(100);
    EXPECT_EQ(label->decorateCount, -1);
    EXPECT_EQ(takeMarks(), Marks{"decorated"});

    // Three letters in 1.5 seconds make a speed of 2.
    runOnLabel(R"(<decorate_string strike_through="1" invert="1" decorate_duration="1.5"/>)");
    EXPECT_EQ(label->styleFlags, kStyleStrikeThrough | kStyleInvert | kStyleMultiLine);
    EXPECT_FLOAT_EQ(label->decorateSpeed, 2.0f);
}

TEST_F(StringActionsTest, AlignmentsAreReadByTheirFirstLetter)
{
    const struct {
        const char* attributes;
        int h;
        int v;
    } cases[] = {
        {R"(horizontal="Right")", 2, 1},          {R"(horizontal="middle")", 1, 1},
        {R"(horizontal="left" vertical="Top")", 0, 0}, {R"(vertical="bottom")", 1, 2},
        {R"(horizontal="" vertical="")", 1, 1},
    };
    for (const auto& c : cases) {
        // Both axes start at the centre, which is 1, so a 1 for an axis that the row leaves out
        // means it was not touched.
        label->hAlign = kAlignCentre;
        label->vAlign = kAlignCentre;
        runOnLabel(std::string("<set_string_alignment ") + c.attributes + "/>");
        EXPECT_EQ(label->hAlign, c.h) << c.attributes;
        EXPECT_EQ(label->vAlign, c.v) << c.attributes;
    }
    label->vAlign = kAlignEnd;
    runOnLabel(R"(<set_string_alignment horizontal="r"/>)");
    EXPECT_EQ(label->vAlign, kAlignEnd) << "an empty vertical keeps its value";
}

TEST_F(StringActionsTest, LettersAreChosenByIndexOrStepAndFoldedIntoTheEntry)
{
    // "ab cd": five letters.
    const struct {
        int from;
        const char* index;
        const char* text;
    } cases[] = {
        {-1, "1", "a"}, {-1, "7", "b"}, {0, "0", "ab cd"}, {0, "-1", "d"},
        {0, "+2", " "}, {-1, "+1", "ab cd"}, {3, "", "ab cd"}, {2, "5", "d"},
    };
    for (const auto& c : cases) {
        label->key = "spaced";
        label->letterIndex = c.from;
        runOnLabel(std::string(R"(<set_string_letter index=")") + c.index + R"("/>)");
        EXPECT_EQ(shown(), c.text) << c.from << " " << c.index;
    }
}

TEST_F(StringActionsTest, ARandomLetterIsDrawnOnceWhenTheElementIsRead)
{
    label->key = "spaced";
    // Seeded before listOf, because the letter is drawn while the document is read.
    RandomStream::get("")->reseed(1);
    SharedPtr<ActionList> list = listOf(R"(<list><set_string_letter index="r"/></list>)");
    for (int i = 0; i < 3; ++i) {
        label->letterIndex = -1;
        // A draw made during the run would start from this other seed. The letter remains the one
        // from the reading: 16807 leaves 2 when divided by 5, the second letter "b".
        RandomStream::get("")->reseed(7);
        runActionList(Context{room, label}, nullptr, nullptr, list, nullptr);
        EXPECT_EQ(shown(), "b") << "16807 folded into five letters, on every run";
    }
}

TEST_F(StringActionsTest, TheVersionFollowsThePrefix)
{
    label->prefix = u"v";
    // Set so that the clearing shows: the version is put into the literal suffix, and the prefix
    // "v" stays in front.
    label->suffixKey = "post";
    runOnLabel("<set_version_string/>");
    EXPECT_FALSE(label->showEntryText);
    EXPECT_TRUE(label->suffixKey.empty());
    EXPECT_EQ(label->suffix, productVersion());
    EXPECT_EQ(shown(), "v" + narrowText(productVersion()));
}

TEST_F(StringActionsTest, TapeProgramsShowTheirOutputBeforeTheSuffix)
{
    label->suffix = u"!";
    label->prefixKey = "pre";
    // 65 steps up print "A", and 256 wrap a cell to 0, just as one step down from 0 gives 255.
    // Reading past the end of "hi" keeps the old value, hence the second "i". A loop on a zero
    // cell is skipped, and letters that are no instructions do nothing. The texts are std::string
    // because some hold a zero byte, which would end a C string.
    const struct {
        std::string program;
        const char* input;
        std::string text;
    } cases[] = {
        {std::string(65, '+') + ".", "", "A!"},
        {"<.", "", std::string(1, '\0') + "!"},
        {std::string(256, '+') + ".", "", std::string(1, '\0') + "!"},
        {",.,.,.", "hi", "hii!"},
        {"-.", "", "\xFF!"},
        {"+[>+++<-]>.", "", "\x03!"},
        {"plain words", "", "!"},
        {"[+.]+.", "", "\x01!"},
        {"++].", "", std::string(1, '\0') + "!"},
    };
    for (const auto& c : cases) {
        // The action switches the entry text off and clears the prefix key, so both are set again
        // for the next row.
        label->showEntryText = true;
        label->prefixKey = "pre";
        runOnLabel(R"(<brainfuck program=")" + c.program + R"(" input=")" + c.input + R"("/>)");
        std::u16string text;
        label->getText(text);
        std::string bytes;
        for (char16_t unit : text)
            bytes.push_back(static_cast<char>(unit));
        EXPECT_EQ(bytes, c.text) << c.program;
        EXPECT_FALSE(label->showEntryText) << c.program;
        EXPECT_TRUE(label->prefixKey.empty()) << c.program;
    }
}

TEST_F(StringActionsTest, ATapeProgramReadsAnotherSpritesTextAndStopsAtTheStepLimit)
{
    StringSprite* source = addString("source", "<string key=\"word\"/>");
    // The input is the text that "source" shows, "abc". One of the two moves to the right is
    // written as a character reference, which has to be decoded before the program runs.
    runOnLabel(R"(<brainfuck program=",.>,.&#62;,." input_string="source"/>)");
    EXPECT_EQ(label->prefix, u"abc");
    // Had the program run, the prefix would have become one unit of value 1. It stays "abc", and
    // the list still goes on.
    EXPECT_TRUE(runOnLabel(R"(<brainfuck program="+." input_string="nobody"/><test_mark tag="on"/>)"));
    EXPECT_EQ(label->prefix, u"abc") << "an input that is not there runs nothing";
    EXPECT_EQ(takeMarks(), Marks{"on"});
    (void)source;

    std::u16string output;
    // The program prints 1 and then circles in an empty loop on a cell that is not zero. It is cut
    // off at the limit, and what it printed before is kept.
    EXPECT_EQ(actions::runTapeProgram(u"+.[]", "", output), actions::kTapeStepLimit);
    EXPECT_EQ(output, std::u16string(1, u'\x01'));
    EXPECT_TRUE(runOnLabel(R"(<brainfuck program="+[]"/>)")) << "an endless loop ends within the run";
}

TEST_F(StringActionsTest, IfStringLetterComparesTheShownLetter)
{
    label->key = "spaced";
    // The field counts from 0 and the attribute from 1, so field 1 matches index 2. Without a key
    // the position is compared, and index 6 is not folded back over the five letters. With a key
    // the letters are compared: "b" is second in both texts. An index past the end of that key's
    // text, or an unknown key, runs neither branch.
    const struct {
        int letter;
        const char* attributes;
        const char* mark;
    } cases[] = {
        {0, R"(index="0")", "yes"},          {0, "", "yes"},
        {1, R"(index="2")", "yes"},          {1, R"(index="1")", "no"},
        {-1, R"(index="1")", "no"},          {0, R"(key="word")", "yes"},
        {1, R"(key="word" index="2")", "yes"}, {0, R"(key="word" index="4")", ""},
        {0, R"(index="6")", "no"},           {0, R"(key="missing")", ""},
    };
    for (const auto& c : cases) {
        label->letterIndex = c.letter;
        runOnLabel(std::string("<if_string_letter ") + c.attributes +
                   R"(><true><test_mark tag="yes"/></true><false><test_mark tag="no"/></false></if_string_letter>)");
        Marks expected;
        if (*c.mark)
            expected.push_back(c.mark);
        EXPECT_EQ(takeMarks(), expected) << c.letter << " " << c.attributes;
    }
}

TEST_F(StringActionsTest, IfHasTextNeedsAKeyedEntryWithAFont)
{
    // A suffix alone is visible text but does not count, and neither does the entry "bare", which
    // has no font.
    const struct {
        const char* key;
        const char16_t* suffix;
        const char* mark;
    } cases[] = {
        {"word", u"", "yes"}, {"", u"]", "no"}, {"", u"", "no"}, {"bare", u"]", "no"},
    };
    for (const auto& c : cases) {
        label->key = c.key;
        label->suffix = c.suffix;
        runOnLabel(R"(<if_has_text><true><test_mark tag="yes"/></true><false><test_mark tag="no"/></false></if_has_text>)");
        EXPECT_EQ(takeMarks(), Marks{c.mark}) << c.key;
    }
    // For a missing string neither answer is given, so nothing inside the condition runs.
    runOnLabel(R"(<if_has_text string="nobody"><test_mark tag="yes"/></if_has_text>)");
    EXPECT_TRUE(takeMarks().empty());
}

} // namespace
} // namespace kesto
