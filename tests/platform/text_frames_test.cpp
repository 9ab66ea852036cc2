// Text drawn through the temporary texture pages onto the software device,
// compared bit for bit by hash. A mismatch saves the frame as a picture.

#include "platform/render/temp_textures.h"
#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "platform/text/styled_string_cache.h"
#include "platform/text/text_layout.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_data.h"

namespace kesto::test {
namespace {

constexpr std::uint32_t kBackground = 0xFF203040;
constexpr std::uint32_t kInk = 0xFFFFE080;

class TextFrames : public RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        writeTestFont(folder_, "sans");
        startFreeType();
        ASSERT_TRUE(start(160, 120));
        useClientView();
        fillRect({-10, 170, -10, 130}, kBackground);
    }

    void TearDown() override
    {
        StringTable::destroyInstance();
        stopFreeType();
    }

    // Draws a coverage bitmap from the pages in the ink colour, its centre at
    // (x, y).
    static void drawCoverage(SpriteDrawData& data, float x, float y)
    {
        data.x = x;
        data.y = y;
        data.color = kInk;
        drawSpriteData(data);
    }

    TempFolder folder_;
};

TEST_F(TextFrames, MultiLineCentredUnderlinedText)
{
    SharedPtr<FontCacheEntry> font = loadFont("sans", 16);
    ASSERT_TRUE(isFontReady(font.get()));
    TextRequest request(u"Kesto draws\nits own text");
    request.boxWidth = 140;
    request.boxHeight = 100;
    request.hAlign = kAlignCentre;
    request.vAlign = kAlignCentre;
    request.flags = kStyleMultiLine | kStyleUnderline;
    TextLayout layout;
    ASSERT_TRUE(renderText(layout, request, *font->font));
    ASSERT_EQ(layout.lineCount, 2u);

    SpriteDrawData data;
    int handle = uploadAlphaToTempTexture(data, 0, request.bitmap.data(), static_cast<int>(request.bitmapWidth),
                                          static_cast<int>(request.bitmapHeight));
    ASSERT_NE(handle, 0);
    // The box is centred in the view; the bitmap sits at its offset from it.
    drawCoverage(data, 80.0f + request.offsetX, 60.0f + request.offsetY);
    const compat::Frame& frame = present();

    // Both lines are underlined across their own width, centred: the
    // underline rows are ink where the lines are and background beside them.
    std::uint32_t background = frame.at(0, 0);
    int lineTop = 60 - layout.totalHeight / 2;
    for (std::uint32_t line = 0; line < 2; ++line) {
        int rule = lineTop + static_cast<int>(line) * 19 + 16;
        int left = 10 + lineAlignment(request, layout, line);
        int inked = 0;
        for (int x = 0; x < 160; ++x)
            inked += frame.at(x, rule) != background;
        EXPECT_NEAR(inked, layout.lineWidth[line], 2) << "line " << line;
        EXPECT_NE(frame.at(left + layout.lineWidth[line] / 2, rule), background);
        EXPECT_EQ(frame.at(left - 3, rule), background);
    }
    expectHash(frame, 0x160fdb27bc131c33ull, "text_lines");
}

TEST_F(TextFrames, ACachedStyledStringDrawsFromItsFontsPage)
{
    writeStringTable(folder_, "<t><language code=\"en\" font=\"sans\" size=\"16\">"
                              "<string key=\"k\" value=\"Cached\"/>"
                              "</language></t>");
    StringTable& table = StringTable::instance();
    table.requestLanguage("en");
    while (table.poll()) {
    }
    cacheStyledString("missing");
    Font& font = *table.entry("k").font->font;
    EXPECT_EQ(font.atlasHandle, 0);

    cacheStyledString("k");
    ASSERT_NE(font.atlasHandle, 0);
    EXPECT_EQ(font.atlasHeight, 20u);
    EXPECT_EQ(font.atlasBitmap.size(), std::size_t{font.atlasWidth} * font.atlasHeight);
    SpriteDrawData data;
    ASSERT_TRUE(lookupTempTexture(font.atlasHandle, data));
    drawCoverage(data, 80.0f, 60.0f);
    expectFrame(0x3ced121e9ec7efaull, "cached_string");
}

} // namespace
} // namespace kesto::test
