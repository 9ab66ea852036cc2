/*
 * Puts a test font file in a temporary working folder, starts FreeType and keeps one loaded font
 * until the test ends.
 */
#include "tests/support/font_fixture.h"

#include "platform/text/font.h"
#include "platform/text/freetype_library.h"
#include "tests/support/text_data.h"

namespace kesto::test {

FontFixture::FontFixture()
{
    folder_.enter();
    writeTestFont(folder_, "sans");
    startFreeType();
    sans16_ = loadFont("sans", 16);
}

FontFixture::~FontFixture()
{
    // The font is dropped first, while FreeType is still running.
    sans16_.reset();
    stopFreeType();
}

Font& FontFixture::font() const
{
    return *sans16_->font;
}

} // namespace kesto::test
