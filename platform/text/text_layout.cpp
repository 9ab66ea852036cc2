/*
 * Places text on lines without drawing it. After TextLayout::begin(), measureText() writes the pen
 * position after each character into penX, as one running total over the whole text; breakLines()
 * then reads those positions to split the same range at line breaks and box edges, and
 * finishLayout() closes the last line and places the block vertically. The walking state lives in
 * the TextLayout, so a text can be handled range by range, in order. lineAlignment() and
 * textBounds() read the finished layout.
 */
#include "platform/text/text_layout.h"

#include "platform/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace kesto {
namespace {

constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;

bool isBreak(char16_t c)
{
    return c == kLineFeed || c == kCarriageReturn;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A line's height and the baseline's distance from its top. The descender
// term is scaled to 16 pixels whatever the pixel size.
struct LineMetrics {
    int height = 0;
    int baseline = 0;
};

LineMetrics lineMetrics(Font& font, const TextRequest& request)
{
    LineMetrics metrics;
    FT_Face face = font.sizedFace();
    if (!face)
        return metrics;
    metrics.height = static_cast<int>(face->size->metrics.height / 64) + request.leading;
    int unitsPerEm = face->units_per_EM != 0 ? face->units_per_EM : 1;
    // The descender is normally negative, and adding 1 - unitsPerEm makes the truncating division
    // round down. With height 20, descender -500 and 2048 units, (-8000 - 2047) / 2048 is -4, so
    // the baseline is 16.
    metrics.baseline = metrics.height + (face->descender * 16 - unitsPerEm + 1) / unitsPerEm;
    return metrics;
}

// The last character index of the range that the text holds.
std::uint32_t clampLast(const TextRequest& request, std::uint32_t last)
{
    // An empty text would make length - 1 wrap round, so both callers return early on one.
    auto length = static_cast<std::uint32_t>(request.text.size());
    return last < length ? last : length - 1;
}

// Starts the next line at character `start`; a full layout keeps the rest
// of the text on its last line.
bool openLine(TextLayout& layout, std::uint32_t start, const LineMetrics& metrics)
{
    // Until finishLayout(), lineCount is the index of the current line, not a count.
    if (layout.lineCount + 1 >= TextLayout::kMaxLines)
        return false;
    ++layout.lineCount;
    layout.lineStart[layout.lineCount] = static_cast<int>(start);
    layout.lineHeight[layout.lineCount] = metrics.height;
    layout.lineBaseline[layout.lineCount] = metrics.baseline;
    return true;
}

// Ends the current line at `end` (its start when it holds no text yet).
void closeLine(TextLayout& layout, std::uint32_t end, int width)
{
    if (!layout.atLineStart) {
        layout.lineEnd[layout.lineCount] = static_cast<int>(end);
        layout.atLineStart = true;
    } else {
        layout.lineEnd[layout.lineCount] = layout.lineStart[layout.lineCount];
    }
    layout.lineWidth[layout.lineCount] = width;
}

void raiseLine(TextLayout& layout, const LineMetrics& metrics)
{
    // The first line never passes through openLine(), so its metrics come from here. On a line
    // shared by several ranges, a taller one raises the line and brings its own baseline.
    std::uint32_t line = layout.lineCount;
    if (static_cast<unsigned>(layout.lineHeight[line]) < static_cast<unsigned>(metrics.height)) {
        layout.lineHeight[line] = metrics.height;
        layout.lineBaseline[line] = metrics.baseline;
    }
}

} // namespace

void TextLayout::begin(std::size_t length)
{
    *this = TextLayout();
    penX.assign(std::max<std::size_t>(length, 1), 0);
}

int TextLayout::penAfter(std::uint32_t i) const
{
    if (penX.empty())
        return 0;
    return i < penX.size() ? penX[i] : penX.back();
}

int TextLayout::penBefore(std::uint32_t i) const
{
    return i == 0 ? 0 : penAfter(i - 1);
}

void measureText(Font& font, const TextRequest& request, TextLayout& layout, std::uint32_t first,
                 std::uint32_t last)
{
    FT_Face face = font.sizedFace();
    if (!face || request.text.empty() || layout.penX.size() < request.text.size())
        return;
    last = clampLast(request, last);
    for (std::uint32_t i = first; i <= last; ++i) {
        char16_t c = request.text[i];
        if (isBreak(c)) {
            layout.hasBreak = true;
            layout.penX[i] = layout.x;
            layout.previousGlyph = 0;
            // CR LF counts as one break: both characters get the same pen position.
            if (c == kCarriageReturn && i < last && request.text[i + 1] == kLineFeed)
                layout.penX[++i] = layout.x;
            continue;
        }
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        int advance = font.advance(c, glyph);
        if (layout.previousGlyph != 0) {
            FT_Vector kerning{};
            // Kerning is in 1/64 pixel and the shift rounds down, so -32 becomes -1.
            if (FT_Get_Kerning(face, layout.previousGlyph, glyph, FT_KERNING_DEFAULT, &kerning) == 0)
                advance += static_cast<int>(kerning.x >> 6);
        }
        layout.previousGlyph = glyph;
        int step = request.tracking + advance;
        // The pen never moves back: tracking of -5 on an advance of 3 adds 0. The positions in
        // penX therefore never fall from one character to the next.
        layout.x += step < 1 ? 0 : step;
        layout.penX[i] = layout.x;
    }
}

void breakLines(Font& font, TextLayout& layout, const TextRequest& request, std::uint32_t first,
                std::uint32_t last)
{
    if (request.text.empty() || layout.penX.size() < request.text.size())
        return;
    LineMetrics metrics = lineMetrics(font, request);
    raiseLine(layout, metrics);
    last = clampLast(request, last);
    for (std::uint32_t i = first; i <= last; ++i) {
        char16_t c = request.text[i];
        if (isBreak(c)) {
            std::uint32_t breakAt = i;
            if (c == kCarriageReturn && i < last && request.text[i + 1] == kLineFeed)
                ++i;
            // On the last line allowed, a break is skipped and the text runs on along that line.
            if (layout.lineCount + 1 >= TextLayout::kMaxLines)
                continue;
            closeLine(layout, breakAt, layout.penX[breakAt] - layout.lineStartX);
            layout.lineStartX = layout.penX[breakAt];
            openLine(layout, i + 1, metrics);
            // Treats the new line as already in blanks, so its first word sets wordStart and
            // blanks before that word set no spaceStart; a spaceStart of 0 means none.
            layout.inBlank = true;
            layout.spaceStart = layout.wordStart = 0;
            continue;
        }
        if (isBlank(c)) {
            if (!layout.inBlank) {
                layout.spaceStart = i;
                layout.inBlank = true;
            }
        } else {
            layout.atLineStart = false;
            if (layout.inBlank) {
                layout.wordStart = i;
                layout.wordStartX = layout.penBefore(i);
            }
            layout.inBlank = false;
        }
        // A wrap needs blanks that follow text on this line: blanks at the
        // line's start leave nothing to put before them.
        bool wraps = static_cast<unsigned>(layout.penX[i] - layout.lineStartX) > request.boxWidth &&
                     layout.spaceStart != 0 && layout.spaceStart < layout.wordStart &&
                     layout.lineCount + 1 < TextLayout::kMaxLines;
        // A blank past the edge does not wrap by itself; the next word does. A word with no blank
        // before it on the line stays whole and overruns the box.
        if (!wraps)
            continue;
        closeLine(layout, layout.spaceStart, layout.penBefore(layout.spaceStart) - layout.lineStartX);
        layout.lineStartX = layout.wordStartX;
        openLine(layout, layout.wordStart, metrics);
        layout.spaceStart = layout.wordStart = 0;
    }
}

void setFirstLineMetrics(Font& font, TextLayout& layout, const TextRequest& request)
{
    raiseLine(layout, lineMetrics(font, request));
}

void finishLayout(TextLayout& layout, const TextRequest& request)
{
    layout.lineEnd[layout.lineCount] = static_cast<int>(request.text.size());
    layout.lineWidth[layout.lineCount] = layout.x - layout.lineStartX;
    // From here lineCount is a true count, so this runs once, after the last range.
    ++layout.lineCount;
    for (std::uint32_t line = 0; line < layout.lineCount; ++line)
        layout.totalHeight += layout.lineHeight[line];
    // The shift rounds down, also for text taller than the box: box 50 and height 61 give -6,
    // which starts the text above the box.
    if (request.vAlign == kAlignCentre)
        layout.yOffset = layout.y = (static_cast<int>(request.boxHeight) - layout.totalHeight) >> 1;
    else if (request.vAlign == kAlignEnd)
        layout.yOffset = layout.y = static_cast<int>(request.boxHeight) - layout.totalHeight;
    else
        layout.y = layout.yOffset;
}

int lineAlignment(const TextRequest& request, const TextLayout& layout, std::uint32_t line)
{
    // Negative for a line wider than the box, which centre and end alignment then start left of
    // it. Box 100 and width 71 give 14 centred and 29 at the end.
    int spare = static_cast<int>(request.boxWidth) - layout.lineWidth[line];
    if (request.hAlign == kAlignCentre)
        return spare >> 1;
    if (request.hAlign == kAlignEnd)
        return spare;
    return 0;
}

// Finds the lines holding characters first and last by adding up line heights, then takes the
// outermost edges of those lines. With visibleCount 0 the search stops at the first line found,
// and for first 0 the result is a strip two pixels wide.
IntRect textBounds(const TextRequest& request, const TextLayout& layout, std::uint32_t first, std::uint32_t last)
{
    std::uint32_t lines = std::max<std::uint32_t>(layout.lineCount, 1);
    std::uint32_t firstLine = lines;
    std::uint32_t lastLine = lines - 1;
    IntRect rect;
    int top = layout.yOffset;
    for (std::uint32_t line = 0; line < lines; ++line) {
        auto end = static_cast<std::uint32_t>(layout.lineEnd[line]);
        if (firstLine == lines && end >= first) {
            firstLine = line;
            rect.top = top;
        }
        top += layout.lineHeight[line];
        rect.bottom = top;
        if (firstLine != lines && (request.visibleCount == 0 || last <= end)) {
            lastLine = line;
            break;
        }
    }
    if (firstLine == lines) {
        firstLine = lastLine;
        rect.top = layout.yOffset;
    }

    // penX runs over the whole text; subtracting the pen at the line's start turns it into a
    // position within the line.
    auto lineOrigin = [&](std::uint32_t line) {
        return line == 0 ? 0 : layout.penBefore(static_cast<std::uint32_t>(layout.lineStart[line]));
    };
    // Two more pixels where the caret stands right after the character.
    auto caretRoom = [&](std::uint32_t index) { return index + 1 == request.caretIndex ? 2 : 0; };

    rect.left = layout.penBefore(first) - lineOrigin(firstLine) + lineAlignment(request, layout, firstLine);
    for (std::uint32_t line = firstLine + 1; line <= lastLine; ++line)
        rect.left = std::min(rect.left, lineAlignment(request, layout, line));

    rect.right = (request.visibleCount == 0 ? 0 : layout.penAfter(last)) - lineOrigin(lastLine) +
                 lineAlignment(request, layout, lastLine) +
                 (request.visibleCount == 0 ? 2 : caretRoom(last));
    for (std::uint32_t line = firstLine; line < lastLine; ++line)
        rect.right = std::max(rect.right, layout.lineWidth[line] + lineAlignment(request, layout, line) +
                                              caretRoom(static_cast<std::uint32_t>(layout.lineEnd[line])));
    return rect;
}

} // namespace kesto
