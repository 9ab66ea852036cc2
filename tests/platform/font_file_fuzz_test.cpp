// Font files are read from disk and handed to FreeType: truncations at many
// lengths and seeded random mutations of the test font must open or be
// refused, and whatever opens must lay out and draw text in every style
// without a read outside its buffers (the sanitizer build checks).

#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/freetype_library.h"
#include "platform/text/text_layout.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kesto {
namespace {

// Loads the bytes as a font file and draws a text with it when it opened.
void loadAndDraw(const test::TempFolder& folder, const std::string& bytes)
{
    folder.write("kesto_win/fonts/fuzz.ftf", bytes);
    SharedPtr<FontCacheEntry> font = test::loadFont("fuzz", 14);
    if (!isFontReady(font.get()))
        return;
    std::u16string text = u"Aj To\r\nWy\t\xE9\x4E2D!";
    TextRequest request(text);
    request.boxWidth = 40;
    request.boxHeight = 30;
    request.flags = kStyleMultiLine | kStyleUnderline | kStyleStrikeThrough | kStyleInvert;
    request.hAlign = kAlignCentre;
    request.caretShown = true;
    request.caretIndex = static_cast<std::uint32_t>(text.size());
    TextLayout layout;
    EXPECT_TRUE(renderText(layout, request, *font->font));
    EXPECT_EQ(request.bitmap.size(), std::size_t{request.bitmapWidth} * request.bitmapHeight);
}

TEST(FontFileFuzz, TruncatedAndMutatedFontsOpenOrAreRefusedQuietly)
{
    test::TempFolder folder;
    folder.enter();
    ASSERT_TRUE(startFreeType());
    const std::string& font = test::testFontBytes();
    ASSERT_GT(font.size(), 100000u);

    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{12}, std::size_t{100}})
        loadAndDraw(folder, font.substr(0, length));
    for (std::size_t step = 1; step <= 60; ++step)
        loadAndDraw(folder, font.substr(0, font.size() * step / 61));

    std::mt19937 random(110);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = font;
        for (int change = 0; change < 40; ++change)
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        // A few changes land in the table directory, which every read goes through.
        bytes[12 + random() % 256] = static_cast<char>(random() & 0xFF);
        loadAndDraw(folder, bytes);
    }
    stopFreeType();
}

} // namespace
} // namespace kesto
