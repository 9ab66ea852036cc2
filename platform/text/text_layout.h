#pragma once

#include "core/rect.h"
#include "platform/text/text_style.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kesto {

class Font;

// Counts and indices that mean "every character" or "none".
inline constexpr std::uint32_t kAllCharacters = 0xFFFFFFFF;
inline constexpr std::uint32_t kNoCaret = 0xFFFFFFFF;

// What to lay out, in which box, into which coverage bitmap (one byte per
// pixel, rows of bitmapWidth bytes). renderText writes back the bitmap (grown
// when too small, never shrunk) and the offsets.
struct TextRequest {
    explicit TextRequest(std::u16string_view requestText) : text(requestText) {}

    // One 16-bit unit is one character.
    std::u16string_view text;
    std::uint32_t boxWidth = 0;
    std::uint32_t boxHeight = 0;
    std::vector<std::uint8_t> bitmap;
    std::uint32_t bitmapWidth = 0;
    std::uint32_t bitmapHeight = 0;
    // The centre of the text's rectangle minus the centre of the box.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int hAlign = kAlignStart;
    int vAlign = kAlignStart;
    TextStyleFlags flags = 0;
    // Refuse a text that does not fit the box.
    bool fitCheck = false;
    // Only characters below this index are drawn (typing).
    std::uint32_t visibleCount = kAllCharacters;
    // Decorations cover only characters below this index (decorating).
    std::uint32_t decorateLimit = kAllCharacters;
    // Pixels added to every character's advance and to every line's height.
    std::int16_t tracking = 0;
    std::int16_t leading = 0;
    std::uint32_t caretIndex = kNoCaret;
    bool caretShown = false;
};

// The state of one layout, carried across the steps so that ranges of one
// text can be laid out in different fonts.
struct TextLayout {
    static constexpr std::uint32_t kMaxLines = 64;

    // Starts a layout of a text of that length.
    void begin(std::size_t length);
    // The pen after character i; before character i (0 for the first).
    int penAfter(std::uint32_t i) const;
    int penBefore(std::uint32_t i) const;

    // The pen position after each character, counted from the start of the
    // text across all lines.
    std::vector<int> penX;
    int x = 0;
    int totalHeight = 0;
    bool hasBreak = false;
    // The glyph of the last measured character, for kerning; 0 after a break.
    std::uint32_t previousGlyph = 0;
    std::uint32_t lineCount = 0;
    // Per line: the first character; one past the last drawn one (the break
    // character, or the end of the text); width, height and the baseline's
    // distance from the line's top, in pixels.
    std::array<int, kMaxLines> lineStart{};
    std::array<int, kMaxLines> lineEnd{};
    std::array<int, kMaxLines> lineWidth{};
    std::array<int, kMaxLines> lineHeight{};
    std::array<int, kMaxLines> lineBaseline{};
    // The current run of blanks and the word after it.
    std::uint32_t spaceStart = 0;
    std::uint32_t wordStart = 0;
    int wordStartX = 0;
    bool inBlank = true;
    bool atLineStart = true;
    int lineStartX = 0;
    int yOffset = 0;
    int y = 0;
    std::uint32_t currentLine = 0;
    int lineAlignX = 0;
};

// The steps, each over the inclusive range first..last of the request's text.
// A text in one font is laid out by renderText; a text whose ranges use
// different fonts calls, in order: measureText for each range, breakLines for
// each range (multi-line only), finishLayout, textBounds, and rasterText for
// each range.
void measureText(Font& font, const TextRequest& request, TextLayout& layout, std::uint32_t first,
                 std::uint32_t last);
void breakLines(Font& font, TextLayout& layout, const TextRequest& request, std::uint32_t first,
                std::uint32_t last);
// Sets line 0's height and baseline from the font when no line break set them.
void setFirstLineMetrics(Font& font, TextLayout& layout, const TextRequest& request);
void finishLayout(TextLayout& layout, const TextRequest& request);
// The horizontal offset of a line in the box by the request's alignment.
int lineAlignment(const TextRequest& request, const TextLayout& layout, std::uint32_t line);
IntRect textBounds(const TextRequest& request, const TextLayout& layout, std::uint32_t first,
                   std::uint32_t last);
void rasterText(Font& font, TextRequest& request, TextLayout& layout, std::uint32_t first, std::uint32_t last,
                const IntRect& textRect);

// The fit check of a finished layout: more than one line taller than the
// box, or a line wider than it, does not fit.
bool fitsBox(const TextRequest& request, const TextLayout& layout);
// A text rectangle clipped to the box {0, boxWidth, 0, boxHeight} (a side
// turned inside out collapses), and to the largest bitmap a text may have.
IntRect clipToBox(IntRect rect, const TextRequest& request);

// Lays out and draws the whole text in one font into the request's bitmap.
// False only when the fit check refused the text (the bitmap is untouched).
// An empty text draws no characters, only the caret when it is shown.
bool renderText(TextLayout& layout, TextRequest& request, Font& font);

} // namespace kesto
