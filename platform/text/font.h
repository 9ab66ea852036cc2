#pragma once

#include "core/shared_ptr.h"
#include "platform/render/sprite_draw_data.h"
#include "platform/text/font_file.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace kesto {

class FontCacheEntry;

// One font at one pixel size, owned by its font cache entry.
class Font {
public:
    explicit Font(SharedPtr<FontFile> fontFile);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The entry's pixel size (0 while the font has no entry).
    int pixelSize() const;
    // The file's face set to the pixel size; null while the file has no face.
    FT_FaceRec_* sizedFace() const;
    // The horizontal advance of the character in whole pixels, loading its
    // glyph on first use.
    int advance(char16_t character, std::uint32_t glyph);
    // The cached advance of a character, 0 when it was never measured.
    int cachedAdvance(char16_t character) const;

    FontCacheEntry* owner = nullptr;
    SharedPtr<FontFile> file;
    // Advances are kept whole: a glyph wider than 127 pixels lays out as
    // wide as it is.
    std::map<char16_t, int> advanceCache;
    // The bitmap of the last styled string cached in this font, and its
    // place in the temporary texture pages (0: none).
    std::vector<std::uint8_t> atlasBitmap;
    std::uint32_t atlasWidth = 0;
    std::uint32_t atlasHeight = 0;
    int atlasHandle = 0;
    SpriteDrawData atlasDraw;
};

// A font over the shared file of that name (requested when no font of the
// name holds it yet).
Font* createFont(const std::string& fontName);

} // namespace kesto
