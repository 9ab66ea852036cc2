/*
 * Hands out one shared entry per font name and pixel size. getFont() looks up a key built from
 * both and makes the font and its entry when no live one is found. The map holds weak owners, so
 * the callers' strong ones decide how long an entry lives, and its destructor removes the key.
 */
#include "platform/text/font_cache.h"

#include "platform/text/font.h"

#include <algorithm>
#include <map>

namespace kesto {
namespace {

// Key -> a weak owner of the entry.
std::map<std::string, SharedPtr<FontCacheEntry>>& fontCache()
{
    static std::map<std::string, SharedPtr<FontCacheEntry>> cache;
    return cache;
}

} // namespace

FontCacheEntry::FontCacheEntry(std::string fontName, Font* ownedFont, int size)
    : name(std::move(fontName)), pixelSize(size), font(ownedFont)
{
    if (font)
        font->owner = this;
}

FontCacheEntry::~FontCacheEntry()
{
    font.reset();
    // The weak owner under the key was emptied as the last strong one let go.
    auto& cache = fontCache();
    auto found = cache.find(fontCacheKey(name, pixelSize));
    // A live entry of another object under the same key is left in place.
    if (found != cache.end() && (!found->second || found->second.get() == this))
        cache.erase(found);
}

std::string fontCacheKey(const std::string& fontName, int size)
{
    return std::to_string(size) + ":" + fontName;
}

SharedPtr<FontCacheEntry> getFont(const std::string& fontName, int size)
{
    // The held size goes into both the key and the entry, so the destructor can rebuild the same
    // key; a request for 5000 shares the entry of 1024.
    size = std::clamp(size, 0, kMaxFontPixelSize);
    auto& cache = fontCache();
    std::string key = fontCacheKey(fontName, size);
    auto found = cache.find(key);
    if (found != cache.end() && found->second)
        return found->second;
    Font* font = createFont(fontName);
    if (!font)
        return {};
    SharedPtr<FontCacheEntry> entry(new FontCacheEntry(fontName, font, size));
    cache.insert_or_assign(key, entry.weak());
    return entry;
}

bool isFontCached(const std::string& key)
{
    return fontCache().count(key) != 0;
}

bool isFontReady(const FontCacheEntry* entry)
{
    return entry && entry->font && entry->font->file && entry->font->file->face;
}

} // namespace kesto
