// String sprites over the fixture's table, drawn with DejaVu Sans at 16
// pixels (a, b, c advance 10, 10, 9; line height 19). Without a renderer
// the bitmap is laid out but not uploaded, so a draw that has something to
// show answers 1.

#include "platform/render/temp_textures.h"
#include "platform/text/string_table.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite_attachments.h"
#include "scene/sprites/sprite_state.h"
#include "scene/sprites/string_sprite.h"
#include "tests/support/string_sprite_scene.h"
#include "tests/support/test_container.h"

#include "core/element_registries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace kesto {
namespace {

// Each test builds sprites from element text, sets their public fields or calls their methods,
// then reads back the composed text, the state fields or the coverage bitmap. Layout is left to
// the draw: a change only marks the sprite dirty or alters its text, and coverage, its size and
// shownText follow at the next draw, so the tests draw before they measure. Timed effects need the
// order advance, update, draw, because update turns elapsed time into letter counts and the caret.
// Counts and indices use -1 for "not in use".
constexpr const char* kBox = "left=\"0\" right=\"100\" top=\"0\" bottom=\"40\"";

class StringSpriteTest : public ::testing::Test {
protected:
    static std::unique_ptr<StringSprite> makeSprite(const char* elementText, SpriteContainer* container = nullptr)
    {
        return test::StringSpriteScene::makeSprite(elementText, container);
    }
    static void advance(unsigned milliseconds) { test::StringSpriteScene::advance(milliseconds); }

    // The 100 by 40 box puts the sprite's location at its middle, so in the sprite's own
    // coordinates the box runs from -50 to 50 and from -20 to 20. Hit points and anchors in the
    // tests are given in those coordinates.
    static std::unique_ptr<StringSprite> sprite(const std::string& keyName, const std::string& more = "")
    {
        std::string element = "<string key=\"" + keyName + "\" " + kBox + " " + more + "/>";
        return makeSprite(element.c_str());
    }

    // Composes the text from the present fields and needs no draw. It can therefore differ from
    // shownText, which holds what the last draw laid out.
    static std::u16string shown(StringSprite& sprite)
    {
        std::u16string text;
        sprite.getText(text);
        return text;
    }

    // Lays the sprite out as a draw does; the draw's answer.
    static int draw(StringSprite& sprite)
    {
        SpriteDrawData data;
        float anchor[2] = {0.0f, 0.0f};
        return sprite.getDrawData(data, anchor);
    }

    // Counts partly covered edge pixels too, so the number depends on the rasteriser; tests
    // compare counts with each other or with zero. An empty bitmap and a blank one both give 0.
    static int inkedPixels(const StringSprite& sprite)
    {
        return static_cast<int>(std::count_if(sprite.coverage.begin(), sprite.coverage.end(),
                                              [](std::uint8_t pixel) { return pixel != 0; }));
    }

    // GoogleTest makes a new fixture object for each test, so the scene is set up before the body
    // runs and torn down after it.
    test::StringSpriteScene scene_;
};

TEST_F(StringSpriteTest, AlignmentsAndStylesAreReadFromTheElement)
{
    struct Case {
        const char* attributes;
        int hAlign;
        int vAlign;
        TextStyleFlags style;
    };
    // Without attributes both alignments are centred (1) and the style is 4, which multiline="0"
    // takes away. Underline and invert add 10 to it, giving 14. "Lower" reads as left and "b" as
    // bottom, so the full word is not needed.
    const Case cases[] = {
        {"", 1, 1, 4},
        {"hAlign=\"left\" vAlign=\"Bottom\"", 0, 2, 4},
        {"hAlign=\"Lower\" vAlign=\"top\"", 0, 0, 4},
        {"hAlign=\"right\" vAlign=\"middle\"", 2, 1, 4},
        {"hAlign=\"centre\" vAlign=\"b\"", 1, 2, 4},
        {"multiline=\"0\"", 1, 1, 0},
        {"underline=\"1\" invert=\"1\"", 1, 1, 14},
    };
    for (const Case& c : cases) {
        auto s = sprite("word", c.attributes);
        EXPECT_EQ(s->hAlign, c.hAlign) << c.attributes;
        EXPECT_EQ(s->vAlign, c.vAlign) << c.attributes;
        EXPECT_EQ(s->styleFlags, c.style) << c.attributes;
        EXPECT_EQ(s->kindId(), StringSprite::registeredKindId());
    }
}

TEST_F(StringSpriteTest, TheBoxCentresTheSpriteAndShrinksByTheTextureScale)
{
    test::TestContainer container(baseElementRegistry());
    container.version = 2;
    // The middle of 10 to 30 is 20 and of 0 to 10 is 5; the bounds are then relative to that
    // point, -10 to 10 and -5 to 5.
    auto s = makeSprite("<string key=\"word\" left=\"10\" right=\"30\" top=\"0\" bottom=\"10\"/>", &container);
    EXPECT_FLOAT_EQ(s->location.x, 20.0f);
    EXPECT_FLOAT_EQ(s->location.y, 5.0f);
    EXPECT_EQ(s->bounds.left, -10);
    EXPECT_EQ(s->bounds.right, 10);
    EXPECT_EQ(s->bounds.top, -5);
    EXPECT_EQ(s->bounds.bottom, 5);
    EXPECT_EQ(s->maskRect.right, 10);
    EXPECT_EQ(s->clickMode, 1) << "picked by its box";

    container.version = 1;
    // With one taken off, 31 and 11 become 30 and 10, so this box must give the same bounds as the
    // one above.
    s = makeSprite("<string key=\"word\" left=\"10\" right=\"31\" top=\"0\" bottom=\"11\"/>", &container);
    EXPECT_EQ(s->bounds.right, 10) << "an old document's right and bottom are one too far";
    EXPECT_EQ(s->bounds.bottom, 5);

    s = makeSprite("<string key=\"word\" click_mode=\"none\"/>");
    EXPECT_EQ(s->clickMode, 5);

    // A texture scale of 1 halves the box: 100 by 40 becomes 50 by 20, hence bounds of -25 to 25
    // and -10 to 10. The location stays in unhalved coordinates, and the base scale doubles from
    // 1.5 to 3 to make up for it.
    textureSettings().textureScale = 1;
    s = makeSprite("<string key=\"word\" left=\"0\" right=\"100\" top=\"0\" bottom=\"40\" scale=\"1.5\"/>");
    EXPECT_FLOAT_EQ(s->location.x, 50.0f);
    EXPECT_FLOAT_EQ(s->location.y, 20.0f);
    EXPECT_EQ(s->bounds.left, -25);
    EXPECT_EQ(s->bounds.right, 25);
    EXPECT_EQ(s->bounds.top, -10);
    EXPECT_EQ(s->bounds.bottom, 10);
    EXPECT_FLOAT_EQ(s->baseScale, 3.0f) << "drawn twice as large as it is rasterised";
}

TEST_F(StringSpriteTest, BoxesAtTheEndsOfTheIntRangeStillHoldTheText)
{
    struct Case {
        const char* box;
        int version;
    };
    // Sides beyond the int range read as its ends.
    const Case cases[] = {
        {"top=\"99999999999\"", 2},
        {"left=\"-99999999999\" right=\"99999999999\" top=\"-99999999999\" bottom=\"99999999999\"", 2},
        {"left=\"99999999999\" right=\"99999999999\" top=\"99999999999\" bottom=\"99999999999\"", 2},
        {"left=\"-99999999999\" right=\"-99999999999\" top=\"-99999999999\" bottom=\"-99999999999\"", 1},
        {"left=\"99999999999\" right=\"-99999999999\" top=\"99999999999\" bottom=\"-99999999999\"", 1},
    };
    // The width from INT_MIN to INT_MAX does not fit an int, and version 1 also takes one off a
    // right or bottom that is already INT_MIN. Layout has to survive both and still show the whole
    // word.
    for (const Case& c : cases) {
        test::TestContainer container(baseElementRegistry());
        container.version = c.version;
        auto s = makeSprite((std::string("<string key=\"word\" ") + c.box + "/>").c_str(), &container);
        EXPECT_EQ(draw(*s), 1) << c.box;
        EXPECT_EQ(s->shownText, u"abc") << c.box;
    }
}

TEST_F(StringSpriteTest, TheShownTextIsPrefixEntryAndSuffix)
{
    auto s = sprite("word");
    EXPECT_EQ(shown(*s), u"abc");
    s->prefixKey = "pre";
    s->suffixKey = "post";
    EXPECT_EQ(shown(*s), u"[abc]");
    s->prefix = u"<";
    s->suffix = u">";
    EXPECT_EQ(shown(*s), u"<abc>") << "literals win over keys";
    // Only the entry's own text goes; prefix and suffix stay. The same holds for a letter index
    // past the end.
    s->showEntryText = false;
    EXPECT_EQ(shown(*s), u"<>");
    s->showEntryText = true;
    // The index counts from zero, so 2 picks the c of "abc" and 3, the length, is the first index
    // beyond it.
    s->letterIndex = 2;
    EXPECT_EQ(shown(*s), u"<c>");
    s->letterIndex = 3;
    EXPECT_EQ(shown(*s), u"<>") << "a letter beyond the text shows nothing";

    auto bare = sprite("bare");
    bare->suffix = u"!";
    EXPECT_EQ(shown(*bare), u"") << "an entry without a font shows nothing";
    auto none = sprite("");
    none->suffix = u"!";
    EXPECT_EQ(shown(*none), u"");
}

TEST_F(StringSpriteTest, NothingIsDrawnWithoutAKeyOrAFont)
{
    for (const char* keyName : {"", "bare", "missing"}) {
        auto s = sprite(keyName);
        // A literal suffix gives the sprite something to compose, yet without a usable entry there
        // is no font to draw it in, so the draw must still answer 0.
        s->suffix = u"x";
        EXPECT_EQ(draw(*s), 0) << keyName;
        EXPECT_TRUE(s->coverage.empty()) << keyName;
        // Mode 1 tests the box and needs no bitmap; mode 7 tests the coverage, which stays empty
        // here.
        float inBox[2] = {0.0f, 0.0f};
        EXPECT_TRUE(s->hitTest(inBox, 1)) << "still hit by its box";
        EXPECT_FALSE(s->hitTest(inBox, 7));
    }
}

TEST_F(StringSpriteTest, TheTextIsLaidOutInTheBoxAroundTheSprite)
{
    auto s = sprite("word");
    SpriteDrawData data;
    // Starts at values the layout would not give, so the check below proves that the draw wrote
    // both.
    float anchor[2] = {9.0f, 9.0f};
    EXPECT_EQ(s->getDrawData(data, anchor), 1) << "laid out; no page to upload into without a renderer";
    // "abc" is 29 pixels wide and 19 high, centred in 100 x 40.
    EXPECT_EQ(s->coverageWidth, 30);
    EXPECT_EQ(s->coverageHeight, 20);
    // The anchor is the middle of the bitmap, which is one pixel larger each way than the 29 by 19
    // text.
    EXPECT_FLOAT_EQ(anchor[0], -0.5f);
    EXPECT_FLOAT_EQ(anchor[1], -0.5f);
    EXPECT_EQ(s->shownText, u"abc");
    EXPECT_FALSE(s->dirty);

    // Wipes the bitmap by hand as a marker: a second layout would put the ink back, so a blank
    // bitmap after the draw shows that the cached one was kept.
    s->coverage.assign(s->coverage.size(), 0);
    draw(*s);
    EXPECT_EQ(inkedPixels(*s), 0) << "an unchanged text is not laid out again";
    // Assigning the suffix does not go through a method that marks the sprite dirty; the draw
    // notices the change by comparing texts. The d adds 10 pixels, so the width goes from 30 to
    // 40.
    s->suffix = u"d";
    draw(*s);
    EXPECT_EQ(s->coverageWidth, 40);
}

TEST_F(StringSpriteTest, TextWrapsUnlessMultiLineIsOff)
{
    auto wrapped = makeSprite("<string key=\"spaced\" left=\"0\" right=\"30\" top=\"0\" bottom=\"40\"/>");
    draw(*wrapped);
    // Two lines of 19 plus one row make 39; the single line below makes 19 plus one, 20.
    EXPECT_EQ(wrapped->coverageHeight, 39);
    auto single =
        makeSprite("<string key=\"spaced\" left=\"0\" right=\"30\" top=\"0\" bottom=\"40\" multiline=\"0\"/>");
    draw(*single);
    EXPECT_EQ(single->coverageHeight, 20);
}

TEST_F(StringSpriteTest, TypingShowsLettersOverTheDuration)
{
    auto s = sprite("ten");
    draw(*s);
    int whole = inkedPixels(*s);
    // Spreads the whole text over 2000 ms, starting from no letters. After 1000 ms update has
    // counted half of them, 5; at the end the count returns to -1, which means no limit.
    s->typeForDuration(2000);
    EXPECT_EQ(s->typedCount, 0);
    advance(1000);
    s->update();
    EXPECT_EQ(s->typedCount, 5);
    EXPECT_TRUE(s->dirty);
    draw(*s);
    int half = inkedPixels(*s);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, whole);
    advance(1000);
    s->update();
    EXPECT_EQ(s->typedCount, -1) << "the effect is over";
    draw(*s);
    EXPECT_EQ(inkedPixels(*s), whole);

    // The rate is in letters per second: 4 for 500 ms gives 2.
    s->startDecorate(4.0f);
    advance(500);
    s->update();
    EXPECT_EQ(s->decorateCount, 2);
    // The key is the same as before, so this shows that the effects end and the sprite turns dirty
    // even when the string does not change.
    s->setString("ten");
    EXPECT_EQ(s->decorateCount, -1) << "setting the string ends the effects";
    EXPECT_TRUE(s->dirty);
}

TEST_F(StringSpriteTest, FocusShowsThePlaceholderInvertedUntilTheFirstLetter)
{
    auto s = sprite("name");
    s->gainKeyboardFocus(false);
    EXPECT_TRUE(s->styleFlags & kStyleInvert);
    EXPECT_EQ(shown(*s), u"Name");
    draw(*s);
    // Twice the width is the index of the first pixel in row 2, at the left edge of the line box.
    EXPECT_EQ(s->coverage[std::size_t{2} * static_cast<std::size_t>(s->coverageWidth)], 255)
        << "the line box is inverted";

    s->keyTyped(' ');
    EXPECT_EQ(shown(*s), u"Name") << "a blank into an empty entry is ignored";
    s->keyTyped('x');
    EXPECT_EQ(shown(*s), u"x");
    EXPECT_FALSE(s->styleFlags & kStyleInvert);
    EXPECT_TRUE(s->mustFit);
    // A blank is accepted now that a letter stands before it.
    s->keyTyped(' ');
    s->keyTyped('!');
    EXPECT_EQ(shown(*s), u"x !");
    // Codes 8 and 127 both delete the last letter. Three of them empty "x !", and one more on the
    // empty entry changes nothing.
    s->keyTyped(8);
    s->keyTyped(127);
    s->keyTyped(8);
    EXPECT_EQ(shown(*s), u"Name") << "the placeholder returns";
    EXPECT_TRUE(s->styleFlags & kStyleInvert);
    s->keyTyped(8);
    EXPECT_EQ(shown(*s), u"Name");

    s->loseKeyboardFocus();
    EXPECT_FALSE(s->styleFlags & kStyleInvert);
    EXPECT_EQ(s->caretTime, 0u);
}

TEST_F(StringSpriteTest, RestrictedKeysTakeTwentyLettersAndDigits)
{
    auto s = sprite("name");
    s->gainKeyboardFocus(true);
    // Focus gained with true accepts only letters and digits, so the exclamation mark leaves the
    // suffix empty.
    s->keyTyped('!');
    EXPECT_EQ(s->suffix, u"");
    for (char c : std::string("abcdefghijKLMNOPQ123"))
        s->keyTyped(c);
    // The z is a permitted letter, and the string above is exactly 20 long (10 + 7 + 3), so only
    // the length can refuse it.
    s->keyTyped('z');
    EXPECT_EQ(s->suffix, u"abcdefghijKLMNOPQ123") << "the 21st letter is ignored";
    s->loseKeyboardFocus();
    EXPECT_FALSE(s->restrictKeys);
}

TEST_F(StringSpriteTest, TypingIntoAFullBoxDropsWhatDoesNotFit)
{
    auto s = makeSprite("<string key=\"name\" left=\"0\" right=\"30\" top=\"0\" bottom=\"20\"/>");
    s->gainKeyboardFocus(false);
    for (char c : std::string("abcd"))
        s->keyTyped(c);
    // Fitting cuts the stored suffix as well as the laid-out text, so both must read abc;
    // shownText is only set by a draw.
    draw(*s);
    EXPECT_EQ(s->suffix, u"abc") << "abc is 29 pixels, abcd 39";
    EXPECT_EQ(s->shownText, u"abc");
}

TEST_F(StringSpriteTest, TheCaretBlinksWhileFocused)
{
    auto s = sprite("word");
    // Time passes before the focus, so the blink has to be counted from gaining it: off at 399 ms,
    // on at 400, off again at 800.
    advance(100);
    s->gainKeyboardFocus(false);
    s->update();
    EXPECT_FALSE(s->caretVisible);
    advance(399);
    s->update();
    EXPECT_FALSE(s->caretVisible);
    advance(1);
    // Cleared by hand so that the flag seen below can only come from the update that turns the
    // caret on.
    s->dirty = false;
    s->update();
    EXPECT_TRUE(s->caretVisible);
    EXPECT_TRUE(s->dirty);
    draw(*s);
    EXPECT_EQ(s->coverageWidth, 32) << "two caret columns after the text";
    advance(400);
    s->update();
    EXPECT_FALSE(s->caretVisible);
}

TEST_F(StringSpriteTest, ASingleLetterOfTheEntryCanBeShownAndMoved)
{
    auto s = sprite("word");
    EXPECT_EQ(s->currentLetter(), 0);
    s->offsetLetter(1);
    EXPECT_EQ(s->letterIndex, -1) << "no letter chosen: nothing moves";
    s->letterIndex = 2;
    EXPECT_EQ(shown(*s), u"c");
    // The move wraps around the entry's three letters: 2 + 2 = 4, and 4 mod 3 is 1. Backwards, 1 -
    // 7 = -6 wraps to 0.
    s->offsetLetter(2);
    EXPECT_EQ(s->letterIndex, 1);
    EXPECT_EQ(s->currentLetter(), u'b');
    EXPECT_TRUE(s->letterMatches(1));
    EXPECT_FALSE(s->letterMatches(0));
    EXPECT_FALSE(s->letterMatches(3));
    EXPECT_FALSE(s->letterMatches(-1));
    s->offsetLetter(-7);
    EXPECT_EQ(s->letterIndex, 0);
    // INT_MIN has no positive counterpart in an int, so the wrap must not rely on negating the
    // offset.
    s->offsetLetter(INT_MIN);
    EXPECT_EQ(s->letterIndex, 1) << "-2147483648 mod 3 is 1 after 0";
}

TEST_F(StringSpriteTest, StateKeepsTheKeyAndTheLetter)
{
    auto s = sprite("word");
    s->letterIndex = 1;
    SpriteState state;
    s->saveState(state);
    EXPECT_EQ(state.textMap["str_key"], "word");
    EXPECT_EQ(state.intMap["str_index"], 1);

    auto other = sprite("ten");
    // 5 lies beyond the three letters of "word" but within the longer text of "ten". Getting 2
    // shows that the index is fitted to the restored key, not to the old one.
    state.intMap["str_index"] = 5;
    other->restoreState(state);
    EXPECT_EQ(other->key, "word");
    EXPECT_EQ(other->letterIndex, 2) << "brought into the text";
}

TEST_F(StringSpriteTest, HitsByBoxOrByTheRenderedCoverage)
{
    auto s = sprite("word");
    float centre[2] = {0.0f, 0.0f};
    float outside[2] = {60.0f, 0.0f};
    EXPECT_TRUE(s->hitTest(centre, 1));
    EXPECT_FALSE(s->hitTest(outside, 1));
    EXPECT_FALSE(s->hitTest(centre, 7)) << "no bitmap yet";
    draw(*s);
    // The bitmap's left column is at -0.5 - 15 = -15 (truncated); find an
    // inked pixel and an empty one.
    int inkColumn = -1;
    int inkRow = -1;
    // Both loops stop at the first fully covered pixel, going row by row.
    for (int row = 0; row < s->coverageHeight && inkColumn < 0; ++row)
        for (int column = 0; column < s->coverageWidth && inkColumn < 0; ++column)
            if (s->coverage[static_cast<std::size_t>(row * s->coverageWidth + column)] == 255) {
                inkColumn = column;
                inkRow = row;
            }
    ASSERT_GE(inkColumn, 0);
    // Turns bitmap positions into sprite coordinates by adding the truncated top left corner, -15
    // and -10. The blank point is that corner itself.
    float ink[2] = {static_cast<float>(inkColumn - 15), static_cast<float>(inkRow - 10)};
    float blank[2] = {-15.0f, -10.0f};
    // Modes 6 and 7 both hit on ink. Mode 5, the value that click_mode "none" reads as, misses
    // even there.
    EXPECT_TRUE(s->hitTest(ink, 7));
    EXPECT_TRUE(s->hitTest(ink, 6));
    EXPECT_FALSE(s->hitTest(ink, 5));
    EXPECT_FALSE(s->hitTest(blank, 7));
}

TEST_F(StringSpriteTest, AGroupKeyMakesACompoundOfPartSprites)
{
    auto s = sprite("menu");
    // The detour over a plain key makes the last setString build the parts anew, after the colour
    // is set, so that they take it from the host.
    s->setString("word");
    s->color = 0xFF112233;
    s->setString("menu");
    ASSERT_TRUE(s->compound);
    // Parts hang on the host under their own names, and each part's key is the host's key, a tilde
    // and that name.
    StringSprite* play = static_cast<StringSprite*>(boundSpriteOf(s->findAttached("a"), nullptr));
    StringSprite* quit = static_cast<StringSprite*>(boundSpriteOf(s->findAttached("b"), nullptr));
    ASSERT_TRUE(play && quit);
    EXPECT_EQ(play->key, "menu~a");
    EXPECT_EQ(quit->key, "menu~b");
    EXPECT_EQ(play->color, 0xFF112233u);
    EXPECT_EQ(shown(*s), u"PlayQuit");

    // Drawing the host lays out its parts, so their text, bitmaps and offsets can be read
    // afterwards. Without a renderer they stay marked for upload.
    EXPECT_EQ(draw(*s), 1) << "the host renders nothing itself";
    EXPECT_EQ(play->shownText, u"Play");
    EXPECT_FALSE(play->dirty);
    EXPECT_TRUE(play->needUpload);
    EXPECT_GT(inkedPixels(*play), 0);
    EXPECT_EQ(quit->coverageHeight, play->coverageHeight) << "one line, as high as its largest font";
    EXPECT_GT(quit->coverageWidth, play->coverageWidth) << "Quit in 24 pixels, Play in 16";
    EXPECT_LT(play->coverageOffsetX, quit->coverageOffsetX) << "Play comes first";

    // The clone is handed over as a raw pointer, which the caller has to own. Its parts must be
    // copies as well, or both hosts would change the same sprites.
    auto copy = std::unique_ptr<Sprite>(s->clone(s->clock));
    auto* copied = static_cast<StringSprite*>(copy.get());
    ASSERT_TRUE(copied->compound);
    Sprite* copiedPlay = boundSpriteOf(copied->findAttached("a"), nullptr);
    ASSERT_NE(copiedPlay, nullptr);
    EXPECT_NE(copiedPlay, play) << "the copy has parts of its own";
    EXPECT_EQ(shown(*copied), u"PlayQuit");

    // The host lets go of its parts here, so play and quit must not be used from this point on.
    s->setString("word");
    EXPECT_FALSE(s->compound);
    EXPECT_EQ(s->findAttached("a"), nullptr);
    EXPECT_EQ(shown(*s), u"abc");
}

TEST_F(StringSpriteTest, ACompoundTypesAndShowsItsCaretAcrossItsParts)
{
    auto s = sprite("");
    s->setString("menu");
    auto* play = static_cast<StringSprite*>(boundSpriteOf(s->findAttached("a"), nullptr));
    auto* quit = static_cast<StringSprite*>(boundSpriteOf(s->findAttached("b"), nullptr));
    draw(*s);
    int quitWidth = quit->coverageWidth;

    // Three letters a second for one second gives 3, one short of the four in "Play", so Quit has
    // no ink yet.
    s->startTyping(3.0f);
    advance(1000);
    s->update();
    ASSERT_EQ(s->typedCount, 3);
    draw(*s);
    EXPECT_GT(inkedPixels(*play), 0);
    EXPECT_EQ(inkedPixels(*quit), 0) << "three of the eight letters are typed, all in Play";

    // Ends the typing, so that both parts are whole again before the width with the caret is
    // compared.
    s->setString("menu");
    s->gainKeyboardFocus(false);
    // Shows the caret without waiting for a blink. The text is unchanged, so the dirty flag has to
    // be set too or the draw would keep the old bitmaps.
    s->caretVisible = true;
    s->dirty = true;
    draw(*s);
    EXPECT_EQ(quit->coverageWidth, quitWidth + 2) << "the caret follows the last part";
}

TEST_F(StringSpriteTest, ACopyRestartsItsEffectsWithoutFocus)
{
    auto s = sprite("ten", "underline=\"1\"");
    s->suffix = u"!";
    s->startTyping(1.0f);
    s->gainKeyboardFocus(true);
    // Gives the original a bitmap; otherwise the empty coverage of the copy would prove nothing.
    draw(*s);
    auto copy = std::unique_ptr<Sprite>(s->clone(s->clock));
    auto* copied = static_cast<StringSprite*>(copy.get());
    EXPECT_EQ(copied->key, "ten");
    EXPECT_EQ(copied->suffix, u"!");
    EXPECT_EQ(copied->styleFlags, s->styleFlags);
    // Typing was running and starts over at 0 in the copy; decorating was not, so it stays at -1.
    EXPECT_EQ(copied->typedCount, 0);
    EXPECT_EQ(copied->decorateCount, -1);
    EXPECT_EQ(copied->caretTime, 0u);
    EXPECT_FALSE(copied->restrictKeys);
    EXPECT_TRUE(copied->coverage.empty());
    EXPECT_TRUE(copied->dirty);
}

} // namespace
} // namespace kesto
