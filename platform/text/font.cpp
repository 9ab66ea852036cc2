/*
 * Sets the file's shared FreeType face to this font's size and keeps measured advances per
 * character. Every size of a font uses the same face, so sizedFace() sets the size anew on each
 * call and must run before advance() loads a glyph. cachedAdvance() reads the same map without
 * loading anything.
 */
#include "platform/text/font.h"

#include "platform/text/font_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <utility>

namespace kesto {

Font::Font(SharedPtr<FontFile> fontFile) : file(std::move(fontFile)) {}

int Font::pixelSize() const
{
    return owner ? owner->pixelSize : 0;
}

FT_FaceRec_* Font::sizedFace() const
{
    FT_Face face = file ? file->face : nullptr;
    if (face)
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize()));
    return face;
}

int Font::advance(char16_t character, std::uint32_t glyph)
{
    auto found = advanceCache.find(character);
    if (found != advanceCache.end())
        return found->second;
    FT_Face face = file ? file->face : nullptr;
    int pixels = 0;
    // advance.x is in 1/64 pixel, so 832 gives 13 whole pixels.
    if (face && FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0)
        pixels = static_cast<int>(face->glyph->advance.x >> 6);
    advanceCache.emplace(character, pixels);
    return pixels;
}

int Font::cachedAdvance(char16_t character) const
{
    auto found = advanceCache.find(character);
    return found != advanceCache.end() ? found->second : 0;
}

Font* createFont(const std::string& fontName)
{
    return new Font(shareFontFile(fontName));
}

} // namespace kesto
