/*
 * Measures a text in one font, breaks it into lines and paints it as coverage bytes. renderText
 * runs the steps in order and sizes and clears the bitmap before rasterText draws into it.
 * rasterText walks the characters once, with layout.currentLine and layout.y as its cursor; both
 * live in the layout, so a later range goes on where the earlier one stopped.
 */
#include "platform/text/coverage_bitmap.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace kesto {
namespace {

// A side of a text bitmap is at most this long: a box from bad data cannot
// ask for more memory than that.
constexpr int kMaxBitmapSide = 8192;

constexpr TextStyleFlags kDecorations = kStyleStrikeThrough | kStyleUnderline | kStyleInvert;

CoverageBitmap bitmapOf(TextRequest& request)
{
    return {request.bitmap.data(), request.bitmapWidth, request.bitmapHeight};
}

// Where the text rectangle's left (or top) edge lies in the bitmap: the
// rectangle is centred in a bitmap that may be larger than it.
int centredOrigin(std::uint32_t bitmapSide, int low, int high)
{
    // Both edges count as pixels, hence the 1: low 10 and high 110 in a side of 101 give -10, so
    // position 10 lands on pixel 0; a side of 121 gives 0 and leaves 10 pixels on either side.
    return ((static_cast<int>(bitmapSide) - (high - low) - 1) >> 1) - low;
}

// The pixel offsets of the current line in the bitmap.
struct LinePlacement {
    // Column of the line's pen start, alignment included.
    int dx = 0;
    // Row of the line's top.
    int dy = 0;
};

// Also stores the line's pen start and alignment in the layout, where the glyph loop and
// decorateLine read them, so it has to run before a line is drawn or decorated.
LinePlacement setUpLine(const TextRequest& request, TextLayout& layout, const IntRect& textRect)
{
    std::uint32_t line = layout.currentLine;
    layout.lineStartX = layout.penBefore(static_cast<std::uint32_t>(layout.lineStart[line]));
    layout.lineAlignX = lineAlignment(request, layout, line);
    return {centredOrigin(request.bitmapWidth, textRect.left, textRect.right) + layout.lineAlignX,
            centredOrigin(request.bitmapHeight, textRect.top, textRect.bottom) + layout.y};
}

void decorateLine(TextLayout& layout, TextRequest& request, std::uint32_t first, std::uint32_t end,
                  const IntRect& textRect, FT_Face face)
{
    // The limit counts the decorated characters: the last one is below it.
    if (request.decorateLimit != kAllCharacters) {
        if (first >= request.decorateLimit)
            return;
        // The range is inclusive: a limit of 5 turns an end of 9 into 4. A limit of 0 has already
        // returned above, so the subtraction cannot wrap.
        end = std::min(end, request.decorateLimit - 1);
    }
    std::uint32_t line = layout.currentLine;
    auto lineStart = static_cast<std::uint32_t>(layout.lineStart[line]);
    int lineOrigin = layout.penBefore(lineStart);
    int xs = layout.lineAlignX;
    if (first != 0 && first != lineStart)
        xs += layout.penBefore(first) - lineOrigin;
    int xe = layout.penAfter(end) + layout.lineAlignX - (line != 0 ? lineOrigin : 0);
    int bx = centredOrigin(request.bitmapWidth, textRect.left, textRect.right) + xs;
    int by = centredOrigin(request.bitmapHeight, textRect.top, textRect.bottom) + layout.y;
    int baseline = layout.lineBaseline[line];
    CoverageBitmap bitmap = bitmapOf(request);
    if (request.flags & kStyleStrikeThrough)
        drawLineRule(bitmap, bx, by + baseline * 3 / 5, xe - xs);
    if (request.flags & kStyleUnderline)
        drawLineRule(bitmap, bx, by + baseline + ((-face->underline_position) >> 6), xe - xs);
    if (request.flags & kStyleInvert)
        invertRect(bitmap, bx, by, xe - xs, by + layout.lineHeight[line]);
}

// The pixels belong to the face's glyph slot, which the next load overwrites, so a glyph must be
// blitted before the next one is asked for. A failed load or a format other than 8-bit grey gives
// an empty bitmap.
GlyphBitmap renderedGlyph(FT_Face face, char16_t character)
{
    FT_UInt glyph = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return {};
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return {};
    return {bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch};
}

} // namespace

void rasterText(Font& font, TextRequest& request, TextLayout& layout, std::uint32_t first, std::uint32_t last,
                const IntRect& textRect)
{
    FT_Face face = font.sizedFace();
    if (!face || layout.lineCount == 0)
        return;
    auto length = static_cast<std::uint32_t>(request.text.size());
    CoverageBitmap bitmap = bitmapOf(request);
    LinePlacement place;
    // The loop places a line only at its first character; a range that starts inside a line, or a
    // text with nothing visible, needs the placement beforehand.
    if (request.visibleCount == 0 || first != 0)
        place = setUpLine(request, layout, textRect);

    bool decorating = false;
    std::uint32_t decorationStart = 0;
    std::uint32_t i = first;
    for (; i <= last && i < request.visibleCount && i < length && layout.currentLine < layout.lineCount; ++i) {
        std::uint32_t line = layout.currentLine;
        if (i < static_cast<std::uint32_t>(layout.lineStart[line]))
            continue;
        if (!decorating) {
            decorating = true;
            decorationStart = i;
        }
        if (i == static_cast<std::uint32_t>(layout.lineEnd[line])) {
            if (request.flags & kDecorations)
                decorateLine(layout, request, decorationStart, i, textRect, face);
            decorating = false;
            layout.y += layout.lineHeight[line];
            ++layout.currentLine;
            continue;
        }
        if (i == static_cast<std::uint32_t>(layout.lineStart[line]))
            place = setUpLine(request, layout, textRect);
        char16_t character = request.text[i];
        GlyphBitmap glyph = renderedGlyph(face, character);
        // penAfter already includes this character's advance, so that is taken back: pen 130, line
        // start 100, dx 5, advance 12 and left bearing 1 put the glyph at column 24.
        int gx = layout.penAfter(i) - layout.lineStartX + place.dx - font.cachedAdvance(character) +
                 face->glyph->bitmap_left;
        int gy = layout.lineBaseline[line] - face->glyph->bitmap_top + place.dy;
        blitGlyph(bitmap, glyph, gx, gy);
        if (request.caretShown && i == request.caretIndex)
            invertRect(bitmap, gx, place.dy, 2, place.dy + layout.lineHeight[line]);
    }

    growCoverage(bitmap, font.pixelSize());
    // A line cut short by the range, the visible count or the end of the text has not met its
    // break in the loop. i is one past the last character handled, so i - 1 closes it.
    if (decorating && decorationStart < i && (request.flags & kDecorations) && layout.currentLine < layout.lineCount)
        decorateLine(layout, request, decorationStart, i - 1, textRect, face);
    // A caret behind the last character has no character to be drawn with in the loop. For an
    // empty text last is 0xFFFFFFFF, so last + 1 wraps to 0 and still matches.
    if (request.caretShown && request.caretIndex == length && last + 1 == request.caretIndex) {
        // The loop steps past the last line if it meets that line's end.
        std::uint32_t line = std::min(layout.currentLine, layout.lineCount - 1);
        int cx = place.dx + (request.visibleCount == 0 ? 0 : layout.penAfter(last) - layout.lineStartX);
        invertRect(bitmap, cx, place.dy, 2, place.dy + layout.lineHeight[line]);
    }
}

bool fitsBox(const TextRequest& request, const TextLayout& layout)
{
    // Compared in 64 bits, as a mixed signed and unsigned comparison would turn a negative size
    // into a huge one.
    if (layout.lineCount > 1 && layout.totalHeight > std::int64_t{request.boxHeight})
        return false;
    for (std::uint32_t line = 0; line < layout.lineCount; ++line)
        if (layout.lineWidth[line] > std::int64_t{request.boxWidth})
            return false;
    return true;
}

IntRect clipToBox(IntRect rect, const TextRequest& request)
{
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::max(rect.left, static_cast<int>(std::min<std::int64_t>(rect.right, request.boxWidth)));
    rect.bottom = std::max(rect.top, static_cast<int>(std::min<std::int64_t>(rect.bottom, request.boxHeight)));
    // renderText adds one to the difference, so it stops at 8191 to keep a side within 8192.
    rect.right = std::min(rect.right, rect.left + kMaxBitmapSide - 1);
    rect.bottom = std::min(rect.bottom, rect.top + kMaxBitmapSide - 1);
    return rect;
}

bool renderText(TextLayout& layout, TextRequest& request, Font& font)
{
    auto length = static_cast<std::uint32_t>(request.text.size());
    layout.begin(length);
    // Makes rasterText place the line up front and put the caret at its start, without asking for
    // the pen after a character that does not exist.
    if (length == 0)
        request.visibleCount = 0;
    std::uint32_t last = length - 1;
    if (length != 0)
        measureText(font, request, layout, 0, last);
    if ((request.flags & kStyleMultiLine) && (layout.hasBreak || layout.x > std::int64_t{request.boxWidth}))
        breakLines(font, layout, request, 0, last);
    else if (layout.lineHeight[0] == 0)
        setFirstLineMetrics(font, layout, request);
    finishLayout(layout, request);

    if (request.fitCheck && !fitsBox(request, layout))
        return false;

    IntRect rect = clipToBox(textBounds(request, layout, 0, last), request);
    request.offsetX = static_cast<float>(rect.left + rect.right) / 2.0f - static_cast<float>(request.boxWidth) / 2.0f;
    request.offsetY = static_cast<float>(rect.top + rect.bottom) / 2.0f - static_cast<float>(request.boxHeight) / 2.0f;

    auto width = static_cast<std::uint32_t>(rect.right - rect.left);
    auto height = static_cast<std::uint32_t>(rect.bottom - rect.top);
    if (width >= request.bitmapWidth || height >= request.bitmapHeight) {
        request.bitmapWidth = width + 1;
        request.bitmapHeight = height + 1;
    }
    // Zeroes the pixels of an earlier text too, even when the size stays the same.
    request.bitmap.assign(static_cast<std::size_t>(request.bitmapWidth) * request.bitmapHeight, 0);
    rasterText(font, request, layout, 0, last, rect);
    return true;
}

} // namespace kesto
