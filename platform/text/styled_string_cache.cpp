/*
 * Lays out and draws one string-table text ahead of time and keeps the result in its font. A font
 * has room for one such bitmap, so caching a second string in the same font replaces the first.
 */
#include "platform/text/styled_string_cache.h"

#include "platform/render/temp_textures.h"
#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/string_table.h"
#include "platform/text/text_layout.h"

#include <utility>

namespace kesto {

void cacheStyledString(const std::string& key)
{
    StringEntry& entry = StringTable::instance().entry(key);
    // An absent key stops here too: entry() adds an empty entry, which has no font.
    if (!isFontReady(entry.font.get()))
        return;
    Font& font = *entry.font->font;
    const TextureSettings& settings = textureSettings();
    TextRequest request(entry.text);
    request.boxWidth = static_cast<std::uint32_t>(settings.tempPageWidth);
    request.boxHeight = static_cast<std::uint32_t>(settings.tempPageHeight);
    // The font's old bitmap is lent to the request with its size, and both are read back after
    // renderText().
    request.bitmap = std::move(font.atlasBitmap);
    request.bitmapWidth = font.atlasWidth;
    request.bitmapHeight = font.atlasHeight;
    request.flags = kStyleMultiLine;
    TextLayout layout;
    renderText(layout, request, font);
    font.atlasBitmap = std::move(request.bitmap);
    font.atlasWidth = request.bitmapWidth;
    font.atlasHeight = request.bitmapHeight;
    // The previous handle is passed in, 0 at first, and replaced by the one returned.
    font.atlasHandle = uploadAlphaToTempTexture(font.atlasDraw, font.atlasHandle, font.atlasBitmap.data(),
                                                static_cast<int>(font.atlasWidth),
                                                static_cast<int>(font.atlasHeight));
}

} // namespace kesto
