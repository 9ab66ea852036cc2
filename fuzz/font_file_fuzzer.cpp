// Font files, read through the file layer and opened by FreeType as the
// string table's fonts are: whatever opens lays out and draws text at a few
// sizes in every style, with kerning pairs, breaks, a caret and characters
// the font may lack.

#include "fuzz/fuzz_support.h"
#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/freetype_library.h"
#include "platform/text/text_layout.h"

#include <cstdint>
#include <string>

namespace kesto {
namespace {

// Fonts are bigger than documents: the seeds are whole fonts of the system.
constexpr std::size_t kMaxFontBytes = 1024 * 1024;
// The file arrives in a few polls; a load that does not end is a finding of
// the file layer, not of the font.
constexpr int kMaxPolls = 100;

void drawText(Font& font, std::u16string_view text, TextStyleFlags flags, int hAlign)
{
    TextRequest request(text);
    request.boxWidth = 120;
    request.boxHeight = 60;
    request.flags = flags;
    request.hAlign = hAlign;
    request.vAlign = kAlignCentre;
    request.caretShown = true;
    request.caretIndex = static_cast<std::uint32_t>(text.size() / 2);
    request.tracking = -1;
    request.leading = 2;
    TextLayout layout;
    renderText(layout, request, font);
}

void loadAndDraw(int size)
{
    SharedPtr<FontCacheEntry> entry = getFont("fuzz", size);
    for (int poll = 0; poll < kMaxPolls && anyFontFileLoading(); ++poll) {
    }
    if (!isFontReady(entry.get()))
        return;
    Font& font = *entry->font;
    drawText(font, u"AVATAR fi To\r\nWy\t\u00E9\u4E2D! g\u0301j", kStyleMultiLine | kStyleUnderline, kAlignCentre);
    drawText(font, u"Ly.\u2014\U0001F600 ~", kStyleStrikeThrough | kStyleInvert, kAlignEnd);
    drawText(font, u"", 0, kAlignStart);
}

} // namespace
} // namespace kesto

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::setUp(argc, argv);
    kesto::startFreeType();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > kMaxFontBytes)
        return -1;
    fuzz::InWorkFolder inFolder;
    fuzz::writeFile("kesto_win/fonts/fuzz.ftf", fuzz::asText(data, size));
    for (int pixels : {14, 31})
        loadAndDraw(pixels);
    return 0;
}
