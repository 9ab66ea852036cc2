#pragma once

#include "core/rect.h"
#include "platform/render/sprite_draw_data.h"

#include <cstdint>

namespace kesto {

// The "texture" section and the temporary texture pages: one renderer
// texture of tempPageWidth x tempPageHeight pixels into which run-time
// bitmaps (text, glows, captured pixels, the splash picture) are packed on
// shelves with a one-pixel guard. A bitmap is addressed by a handle that
// stays valid until a later allocation overlaps it; users look their handle
// up before each draw and upload again when it has gone.
struct TextureSettings {
    int tempPageWidth = 1024;
    int tempPageHeight = 1024;
    unsigned textureScale = 0;
    unsigned maskScale = 0;
};

TextureSettings& textureSettings();

struct XmlElement;
// The "texture" section of the system configuration: the page size defaults
// to the renderer's "window_directx" values each time it is read.
void readTextureSection(const XmlElement* root);
void connectTempTextureHooks();

// Reserves a width x height bitmap (reusing the handle's place when it is
// still valid and large enough); the record's source rectangle and render
// mode 2 point at it, and `guard` receives the rectangle with its guard
// ring. 0 when the bitmap is larger than the page.
int allocateTempTexture(int width, int height, int handle, SpriteDrawData& data, IntRect& guard);
// Points the record at the handle's bitmap; false (record unchanged) when
// the handle is no longer valid.
bool lookupTempTexture(int handle, SpriteDrawData& data);
// Allocates and writes 0xAARRGGBB pixels (rows of `width`), with the border
// repeated into the guard ring; 0 when the allocation or the page's lock
// fails.
int uploadPixelsToTempTexture(SpriteDrawData& data, int handle, const std::uint32_t* pixels, int width, int height);
// The same for coverage bytes, each written as white with that alpha.
int uploadAlphaToTempTexture(SpriteDrawData& data, int handle, const std::uint8_t* coverage, int width, int height);
// Every handle becomes invalid.
void resetTempTextures();
// Doubles the page size until it covers the back buffer; true when it grew
// (every handle is then invalid).
bool fitTempTextures();
// Clears the slot table and the packer (at start-up).
void clearTempTextureTable();

} // namespace kesto
