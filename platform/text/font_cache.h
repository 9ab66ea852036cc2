#pragma once

#include "core/shared_ptr.h"

#include <memory>
#include <string>

namespace kesto {

class Font;

// One font at one pixel size, shared by everything that draws with it; its
// key leaves the font cache when the last owner lets go.
class FontCacheEntry {
public:
    // Takes the font over and makes itself the font's owner.
    FontCacheEntry(std::string fontName, Font* ownedFont, int size);
    // Deletes the font and forgets the entry's key.
    ~FontCacheEntry();

    FontCacheEntry(const FontCacheEntry&) = delete;
    FontCacheEntry& operator=(const FontCacheEntry&) = delete;

    std::string name;
    int pixelSize = 0;
    std::unique_ptr<Font> font;
};

// The cache key of a font at a size: "%d:%s", the size first.
std::string fontCacheKey(const std::string& fontName, int size);

// The largest pixel size a font is made at. FreeType renders each glyph whole
// before anything clips it, so a glyph costs memory and time with the square
// of the size, however little of it a text box shows: at the sizes a damaged
// string table can name, seconds and gigabytes for one text.
inline constexpr int kMaxFontPixelSize = 1024;

// The entry of that font at that size, shared when it exists, else made (and
// its font file requested); empty only when no font could be made. The size
// is held to 0..kMaxFontPixelSize first.
SharedPtr<FontCacheEntry> getFont(const std::string& fontName, int size);

// Whether any entry is cached under the key.
bool isFontCached(const std::string& key);

// The entry has a font whose file has opened.
bool isFontReady(const FontCacheEntry* entry);

} // namespace kesto
