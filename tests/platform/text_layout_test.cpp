// Layout and rasterising of text in the test font, DejaVu Sans at 16 pixels:
// advances a, b, d, e 10, c 9, f 6, space 5, A, V 11, T 10, o 10; kerning
// "To" -2 and "AV" -1; line height 19 and baseline 15.

#include "platform/text/coverage_bitmap.h"
#include "platform/text/font.h"
#include "platform/text/font_settings.h"
#include "platform/text/text_layout.h"
#include "tests/support/font_fixture.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// Holds one text, its request and its layout. A test calls request() first, since the other
// helpers dereference request_, then layOut() to look at lines and pen positions or render() to
// get pixels, which at() and row() read back from the request's bitmap.
class TextLayoutTest : public test::FontFixture {
protected:
    // Each call builds a new request, so settings and bitmap of the previous one are gone, and a
    // reference returned earlier no longer holds.
    TextRequest& request(std::u16string text, std::uint32_t boxWidth = 100, std::uint32_t boxHeight = 40,
                         TextStyleFlags flags = 0)
    {
        text_ = std::move(text);
        request_ = std::make_unique<TextRequest>(text_);
        request_->boxWidth = boxWidth;
        request_->boxHeight = boxHeight;
        request_->flags = flags;
        return *request_;
    }

    // Measures, breaks (when multi-line) and finishes the layout.
    const TextLayout& layOut()
    {
        // The index of the last character, so the text must not be empty here: 0 - 1 would wrap
        // round. The empty text of the caret test goes through render() instead.
        auto last = static_cast<std::uint32_t>(text_.size()) - 1;
        layout_.begin(text_.size());
        measureText(font(), *request_, layout_, 0, last);
        if (request_->flags & kStyleMultiLine)
            breakLines(font(), layout_, *request_, 0, last);
        else
            setFirstLineMetrics(font(), layout_, *request_);
        finishLayout(layout_, *request_);
        return layout_;
    }

    // Works without a layOut() before it, and fills layout_ as well as the bitmap.
    bool render() { return renderText(layout_, *request_, font()); }

    // Rows follow each other without padding, bitmapWidth bytes apart. The caller keeps x and y
    // inside the bitmap; nothing is checked here.
    std::uint8_t at(int x, int y) const
    {
        return request_->bitmap[static_cast<std::size_t>(y) * request_->bitmapWidth + static_cast<std::size_t>(x)];
    }

    std::vector<std::uint8_t> row(int y) const
    {
        auto start = request_->bitmap.begin() + static_cast<std::ptrdiff_t>(y) * request_->bitmapWidth;
        return {start, start + request_->bitmapWidth};
    }

    std::u16string text_;
    std::unique_ptr<TextRequest> request_;
    TextLayout layout_;
};

struct MeasureCase {
    const char16_t* text;
    std::int16_t tracking;
    // The pen position after each character, with one entry for every character, breaks included.
    std::vector<int> penX;
};

TEST_F(TextLayoutTest, PenPositionsAddAdvancesKerningAndTracking)
{
    // "To" is 10, then 10 - 2 + 10 = 18. Tracking joins each step: "ab" with 2 gives 12 and 24,
    // with -9 it gives 1 and 2. Break characters take an entry but add no width.
    const MeasureCase cases[] = {
        {u"ab", 2, {12, 24}},
        {u"To", 0, {10, 18}},
        {u"AV", 0, {11, 21}},
        {u"A\nV", 0, {11, 11, 22}},     // no kerning across a break
        {u"a\r\nb", 0, {10, 10, 10, 20}},
        {u"ab", -9, {1, 2}},
        {u"ab", -20, {0, 0}},           // a step below 1 keeps the pen where it is
    };
    for (const MeasureCase& c : cases) {
        request(c.text).tracking = c.tracking;
        EXPECT_EQ(layOut().penX, c.penX) << std::string(c.text, c.text + text_.size()).c_str();
    }
}

TEST_F(TextLayoutTest, LineMetricsFollowTheBaselineFormula)
{
    // Height 1216 / 64 = 19; baseline 19 + (-483 x 16 - 2048 + 1) / 2048 = 19 - 4.
    request(u"ab");
    EXPECT_EQ(layOut().lineHeight[0], 19);
    // The division cuts toward zero: -9775 / 2048 gives -4, where rounding down would give -5 and
    // a baseline of 14.
    EXPECT_EQ(layout_.lineBaseline[0], 15);

    request(u"ab").leading = 3;
    // Leading is added above the text: the height grows to 19 + 3 and the baseline moves down with
    // it, to 22 - 4 = 18.
    EXPECT_EQ(layOut().lineHeight[0], 22);
    EXPECT_EQ(layout_.lineBaseline[0], 18);

    // The descender term stays 4 pixels at every size.
    SharedPtr<FontCacheEntry> large = test::loadFont("sans", 32);
    request(u"ab");
    TextLayout layout;
    layout.begin(2);
    setFirstLineMetrics(*large->font, layout, *request_);
    EXPECT_EQ(layout.lineHeight[0], 37);
    // 37 - 4. A term that grew with the size would be -17503 / 2048 = -8 here and put the baseline
    // at 29.
    EXPECT_EQ(layout.lineBaseline[0], 33);
}

TEST_F(TextLayoutTest, WordsWrapAtBlanksAndTheBlankIsOnNeitherLine)
{
    // "abc" is 29 pixels, "abc def" 60: the box holds the first word only.
    request(u"abc def", 40, 40, kStyleMultiLine);
    const TextLayout& layout = layOut();
    ASSERT_EQ(layout.lineCount, 2u);
    EXPECT_EQ(layout.lineStart[0], 0);
    EXPECT_EQ(layout.lineEnd[0], 3);
    EXPECT_EQ(layout.lineStart[1], 4);
    EXPECT_EQ(layout.lineEnd[1], 7);
    EXPECT_EQ(layout.lineWidth[0], 29);
    EXPECT_EQ(layout.lineWidth[1], 26);
    EXPECT_EQ(layout.totalHeight, 38);

    // The reference above names layout_ itself, so the next layOut() replaces what it shows.
    request(u"abc def", 40, 40);
    EXPECT_EQ(layOut().lineCount, 1u) << "without the multi-line style the text keeps one line";
    EXPECT_EQ(layout_.lineWidth[0], 60);
}

TEST_F(TextLayoutTest, BreakCharactersStartLinesOnlyInMultiLineText)
{
    // The indices are a 0, carriage return 1, line feed 2 and b 3. The pair counts as one break
    // and lies on neither line, hence end 1 and start 3.
    request(u"a\r\nb", 100, 40, kStyleMultiLine);
    const TextLayout& layout = layOut();
    ASSERT_EQ(layout.lineCount, 2u) << "the line feed after a carriage return starts no third line";
    EXPECT_EQ(layout.lineEnd[0], 1);
    EXPECT_EQ(layout.lineStart[1], 3);

    request(u"a\nb");
    EXPECT_EQ(layOut().lineCount, 1u);
}

TEST_F(TextLayoutTest, BlanksAtALineStartAreNoPlaceToWrap)
{
    // Line 1 begins with a blank: the first place to wrap is the blank
    // after "abc", and no pen position before the text is read.
    request(u"\n abc def", 20, 40, kStyleMultiLine);
    const TextLayout& layout = layOut();
    ASSERT_EQ(layout.lineCount, 3u);
    EXPECT_EQ(layout.lineStart[1], 1);
    EXPECT_EQ(layout.lineEnd[1], 5);
    EXPECT_EQ(layout.lineStart[2], 6);
    // The leading blank counts in the width, 5 + 29. The line is wider than the box of 20 because
    // nothing before the blank at 5 offers a place to wrap.
    EXPECT_EQ(layout.lineWidth[1], 34);
}

TEST_F(TextLayoutTest, ALayoutHoldsAtMost64Lines)
{
    // 70 breaks ask for more lines than the layout holds. The last line, 63, takes all the
    // remaining text up to index 140, so no character is left without a line.
    std::u16string text;
    for (int i = 0; i < 70; ++i)
        text += u"a\n";
    request(text, 100, 2000, kStyleMultiLine);
    EXPECT_EQ(layOut().lineCount, TextLayout::kMaxLines);
    EXPECT_EQ(layout_.lineEnd[63], static_cast<int>(text.size()));
    EXPECT_TRUE(render());
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxStaysOnItsLineAndIsClippedToTheBox)
{
    request(u"abcdefabcdef", 20, 40, kStyleMultiLine);
    EXPECT_EQ(layOut().lineCount, 1u);
    // The bounds are those of the text and run past the box. Only the bitmap is cut: 20 columns of
    // the box and one more.
    IntRect bounds = textBounds(*request_, layout_, 0, 11);
    EXPECT_EQ(bounds.right, layout_.penX[11]);
    EXPECT_GT(bounds.right, 20);

    ASSERT_TRUE(render());
    EXPECT_EQ(request_->bitmapWidth, 21u);
}

TEST_F(TextLayoutTest, LinesAlignInTheBoxWithAnArithmeticShift)
{
    struct Case {
        int hAlign;
        std::uint32_t boxWidth;
        int offset;
    };
    // "abc" is 29 pixels wide.
    const Case cases[] = {{kAlignStart, 36, 0}, {kAlignCentre, 36, 3}, {kAlignEnd, 36, 7}, {kAlignCentre, 22, -4}};
    for (const Case& c : cases) {
        request(u"abc", c.boxWidth).hAlign = c.hAlign;
        EXPECT_EQ(lineAlignment(*request_, layOut(), 0), c.offset) << c.hAlign << " in " << c.boxWidth;
    }

    request(u"abc", 36, 40).vAlign = kAlignCentre;
    // The same rule downwards, for a line of 19 in a box of 40: 21 >> 1 = 10 centred, and the
    // whole 21 at the end.
    EXPECT_EQ(layOut().yOffset, 10);
    request(u"abc", 36, 40).vAlign = kAlignEnd;
    EXPECT_EQ(layOut().yOffset, 21);
}

TEST_F(TextLayoutTest, TheFitCheckRefusesTallMultiLineTextAndWideLines)
{
    request(u"abc def", 40, 20, kStyleMultiLine).fitCheck = true;
    // A marker pixel with matching dimensions, so that a refused render which had already cleared
    // or resized the bitmap would be noticed.
    request_->bitmap = {7};
    request_->bitmapWidth = request_->bitmapHeight = 1;
    EXPECT_FALSE(render()) << "two lines of 19 do not fit 20 pixels";
    EXPECT_EQ(request_->bitmap, std::vector<std::uint8_t>{7}) << "the bitmap is untouched";

    request(u"abc", 40, 10).fitCheck = true;
    EXPECT_TRUE(render()) << "one line taller than the box is accepted";

    // Width is checked for a single line as well, unlike height: 29 pixels do not fit 20.
    request(u"abc", 20, 40).fitCheck = true;
    EXPECT_FALSE(render());
}

TEST_F(TextLayoutTest, TheBitmapFitsTheTextAndNeverShrinks)
{
    request(u"ab");
    ASSERT_TRUE(render());
    // Bounds {0, 20, 0, 19}: one more pixel each way.
    EXPECT_EQ(request_->bitmapWidth, 21u);
    EXPECT_EQ(request_->bitmapHeight, 20u);
    // The offset leads from the centre of the box to the centre of the text: 20 / 2 against 100 /
    // 2 across, 19 / 2 against 40 / 2 down.
    EXPECT_FLOAT_EQ(request_->offsetX, 10.0f - 50.0f);
    EXPECT_FLOAT_EQ(request_->offsetY, 9.5f - 20.0f);

    // The bitmap is taken out before request() discards its owner, then given to the request for a
    // shorter text. "a" alone would need 11 columns, but the 21 stay.
    std::vector<std::uint8_t> wide = std::move(request_->bitmap);
    request(u"a");
    request_->bitmap = std::move(wide);
    request_->bitmapWidth = 21;
    request_->bitmapHeight = 20;
    ASSERT_TRUE(render());
    EXPECT_EQ(request_->bitmapWidth, 21u);
    EXPECT_EQ(request_->bitmap.size(), 21u * 20u);
}

TEST_F(TextLayoutTest, ACaretWithoutVisibleCharactersIsTwoColumnsAtTheLineStart)
{
    // The expected picture is two caret columns and the one spare column. Of the 20 rows, the
    // first and the last stay empty.
    auto expectOnlyCaret = [&](const char* what) {
        ASSERT_TRUE(render());
        ASSERT_EQ(request_->bitmapWidth, 3u) << what;
        ASSERT_EQ(request_->bitmapHeight, 20u) << what;
        for (int y = 0; y < 20; ++y) {
            std::uint8_t caret = y >= 1 && y <= 18 ? 255 : 0;
            EXPECT_EQ(row(y), (std::vector<std::uint8_t>{caret, caret, 0})) << what << " row " << y;
        }
    };
    request(u"").caretShown = true;
    request_->caretIndex = 0;
    expectOnlyCaret("empty text");

    // The caret index is 3, yet with no visible character the caret stands in column 0, and the
    // bitmap is as narrow as for an empty text.
    request(u"abc").caretShown = true;
    request_->caretIndex = 3;
    request_->visibleCount = 0;
    expectOnlyCaret("nothing typed yet");
}

TEST_F(TextLayoutTest, TypingDrawsOnlyTheFirstCharactersInTheWholeTextsBitmap)
{
    request(u"abc");
    ASSERT_TRUE(render());
    std::vector<std::uint8_t> whole = request_->bitmap;
    request(u"abc").visibleCount = 2;
    ASSERT_TRUE(render());
    ASSERT_EQ(request_->bitmap.size(), whole.size());
    // Counts the ink of the whole text in the columns of "c". Without it, the check for zeros
    // there would also pass if the letter never drew anything.
    int inC = 0;
    for (int y = 0; y < 20; ++y) {
        // The bitmap is 30 wide, 29 for "abc" and one more, even with two letters visible. "a" and
        // "b" fill columns 0 to 19, so they must match the whole text, and the rest must be empty.
        for (int x = 0; x < 30; ++x) {
            std::uint8_t pixel = at(x, y);
            if (x < 20)
                EXPECT_EQ(pixel, whole[static_cast<std::size_t>(y) * 30 + static_cast<std::size_t>(x)]);
            else
                EXPECT_EQ(pixel, 0) << x << "," << y;
            inC += x >= 20 && whole[static_cast<std::size_t>(y) * 30 + static_cast<std::size_t>(x)] != 0;
        }
    }
    EXPECT_GT(inC, 0) << "the whole text draws its third letter there";
}

TEST_F(TextLayoutTest, UnderlineAndStrikeThroughAreRulesAtTheirRows)
{
    // Underline: baseline 15 plus the font's underline position (-85 units,
    // shifted right by 6: 1); strike-through: 15 x 3 / 5.
    for (auto [flags, rule] : {std::pair{kStyleUnderline, 16}, std::pair{kStyleStrikeThrough, 9}}) {
        request(u"ab", 100, 40, flags);
        ASSERT_TRUE(render());
        std::vector<std::uint8_t> full(20, 255);
        std::vector<std::uint8_t> ruleRow = row(rule);
        EXPECT_EQ(std::vector<std::uint8_t>(ruleRow.begin(), ruleRow.begin() + 20), full) << flags;
        // The rows beside the rule get a coverage of 100. Letters may add ink to them, so this is
        // a lower bound, not an exact value.
        for (int side : {rule - 1, rule + 1})
            for (int x = 0; x < 20; ++x)
                EXPECT_GE(at(x, side), 100) << flags << " at " << x << "," << side;
    }
}

TEST_F(TextLayoutTest, DecoratingCoversTheCharactersBelowTheLimit)
{
    // The limit is an exclusive character index: 1 underlines only "a", columns 0 to 9.
    request(u"abc", 100, 40, kStyleUnderline).decorateLimit = 1;
    ASSERT_TRUE(render());
    std::vector<std::uint8_t> underline = row(16);
    EXPECT_EQ(std::vector<std::uint8_t>(underline.begin(), underline.begin() + 10), std::vector<std::uint8_t>(10, 255));
    EXPECT_EQ(std::vector<std::uint8_t>(underline.begin() + 10, underline.begin() + 29),
              std::vector<std::uint8_t>(19, 0));

    // A limit of 0 means no decoration at all, not the absence of a limit.
    request(u"abc", 100, 40, kStyleUnderline).decorateLimit = 0;
    ASSERT_TRUE(render());
    EXPECT_EQ(row(16), std::vector<std::uint8_t>(30, 0));
}

TEST_F(TextLayoutTest, InvertTurnsTheLineBoxOverButNotTheFirstRow)
{
    request(u"ab");
    ASSERT_TRUE(render());
    std::vector<std::uint8_t> plain = request_->bitmap;
    request(u"ab", 100, 40, kStyleInvert);
    ASSERT_TRUE(render());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 21; ++x) {
            std::uint8_t before = plain[static_cast<std::size_t>(y) * 21 + static_cast<std::size_t>(x)];
            // The line box is 20 columns by 18 rows. Row 0, row 19 and the spare column 20 keep
            // their plain values.
            bool inverted = y >= 1 && y < 19 && x < 20;
            EXPECT_EQ(at(x, y), inverted ? 255 - before : before) << x << "," << y;
        }
    }
}

TEST_F(TextLayoutTest, TheGrowFilterRaisesPixelsTowardBrighterNeighbours)
{
    struct Case {
        bool grow;
        std::uint32_t limit;
        std::uint32_t width;
        std::uint32_t height;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
        float scale = 0.25f;
    };
    // A pixel rises by the difference to its neighbour times the scale, cut to a whole number: 255
    // x 0.25 = 63. With 1e10 the first pass lifts the 10 to 255, and the second then lifts the 200
    // toward that, so both end at 255.
    const Case cases[] = {
        {true, 0, 2, 1, {0, 255}, {63, 255}},   // right neighbour, first pass
        {true, 0, 1, 2, {0, 255}, {63, 255}},   // lower neighbour
        {true, 0, 2, 1, {255, 0}, {255, 63}},   // left neighbour, second pass
        {true, 0, 3, 1, {0, 0, 255}, {0, 63, 255}},  // left to right: the raise does not spread back
        {true, 17, 2, 1, {0, 255}, {0, 255}},   // below the size limit
        {false, 0, 2, 1, {0, 255}, {0, 255}},
        {true, 0, 2, 1, {10, 200}, {200, 200}, 1.0f},     // the whole step: up to the neighbour
        {true, 0, 2, 1, {10, 200}, {255, 255}, 1e10f},    // a rise beyond any int saturates
        {true, 0, 2, 1, {10, 200}, {10, 200}, -1e10f},    // a negative scale raises nothing
    };
    for (const Case& c : cases) {
        fontSettings() = {c.grow, c.scale, c.limit};
        std::vector<std::uint8_t> pixels = c.before;
        CoverageBitmap bitmap{pixels.data(), c.width, c.height};
        // 16 is the font size compared with the limit: the row with 17 stays as it was, those with
        // 0 grow.
        growCoverage(bitmap, 16);
        EXPECT_EQ(pixels, c.after) << "scale " << c.scale;
    }
}

TEST_F(TextLayoutTest, GlyphRowsAreReadAtTheirPitchAndClippedToTheBitmap)
{
    // Two columns of a glyph whose rows are four bytes apart: the padding
    // (99) never reaches the bitmap.
    const std::uint8_t glyphBytes[] = {10, 20, 99, 99, 30, 40, 99, 99};
    GlyphBitmap glyph{glyphBytes, 2, 2, 4};
    std::vector<std::uint8_t> pixels(4 * 3, 0);
    CoverageBitmap bitmap{pixels.data(), 4, 3};
    blitGlyph(bitmap, glyph, 1, 1);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 10, 20, 0, 0, 30, 40, 0}));
    // At (-1, -1) only the lower right glyph pixel lands on the bitmap, at its corner. With the
    // bottom row stored first that is 20; a positive pitch would give 40.
    blitGlyph(bitmap, GlyphBitmap{glyphBytes, 2, 2, -4}, -1, -1);
    EXPECT_EQ(pixels[0], 20) << "a negative pitch stores the bottom row first";
    // Blits add up: pixel 6 holds 20 from the first one, and twelve more would make 260.
    for (int i = 0; i < 12; ++i)
        blitGlyph(bitmap, glyph, 1, 1);
    EXPECT_EQ(pixels[6], 255) << "coverage saturates";
}

TEST_F(TextLayoutTest, RulesAndInvertedBoxesSkipTheFirstRowAndTheLastColumn)
{
    std::vector<std::uint8_t> pixels(4 * 3, 0);
    CoverageBitmap bitmap{pixels.data(), 4, 3};
    // Row 1 is the rule, and the softer row of 100 appears only below it, since the one above
    // would fall on row 0. The ends at -1 and 10 are cut to columns 0 to 2.
    drawLineRule(bitmap, -1, 1, 10);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 0, 100, 100, 100, 0}));
    // Only column 1 turns over, from row 1 down: 255 becomes 0 and 100 becomes 155. The start at
    // -5 is cut to row 1, not row 0.
    invertRect(bitmap, 1, -5, 1, 10);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 0, 255, 0, 100, 155, 100, 0}));
}

} // namespace
} // namespace kesto
