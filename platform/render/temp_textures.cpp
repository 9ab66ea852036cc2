/*
 * Packs run-time bitmaps into one shared renderer texture and hands out handles that expire when
 * their space is taken again. An upload reserves a rectangle, writes converted pixels into the
 * locked page and pads the border; a later draw turns the handle back into a source rectangle. The
 * slot table and the packing position live in one static state, while the page size belongs to the
 * texture settings.
 */
#include "platform/render/temp_textures.h"

#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "platform/render/display.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer_settings.h"

#include <algorithm>
#include <array>

namespace kesto {
namespace {

constexpr int kSlotCount = 256;

// The stamp is odd while the slot's bitmap is valid and even otherwise. Rectangles include their
// right and bottom edges, so a width of 100 at left 0 ends at 99.
struct Slot {
    std::uint16_t stamp = 0;
    IntRect usedRect;
    // The space first reserved. On reuse usedRect may shrink inside it, while this and guardRect
    // stay.
    IntRect allocRect;
    IntRect guardRect;
};

struct Pages {
    std::array<Slot, kSlotCount> slots{};
    // Slots are handed out in turn, so after 256 new places the oldest slot is taken again and its
    // earlier handle ends.
    int slotCursor = 0;
    int packX = 0;
    int shelfTop = 0;
    int shelfBottom = 0;
};

Pages& pages()
{
    static Pages state;
    return state;
}

// A handle is the stamp in the upper 16 bits and the slot index in the lower: 0x30000 is stamp 3
// in slot 0. The index is written even on failure, so use it only after true.
bool isValid(int handle, int& slot)
{
    slot = handle & 0xFFFF;
    if (handle == 0 || slot >= kSlotCount)
        return false;
    std::uint16_t stamp = pages().slots[static_cast<std::size_t>(slot)].stamp;
    return (stamp & 1) != 0 && stamp == static_cast<std::uint16_t>(static_cast<unsigned>(handle) >> 16);
}

// Edges are inclusive, so sharing a single row or column already counts.
bool overlaps(const IntRect& a, const IntRect& b)
{
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

void pointAt(SpriteDrawData& data, const IntRect& rect)
{
    data.sourceRect = rect;
    data.renderMode = 2;
}

void onLoadTextureConfig(const EventLoadSysConfigArgListType& args)
{
    readTextureSection(args.root);
}

// Allocates, then writes the converted source pixels into the locked page
// and repeats the border into the guard ring.
template <class Source, class Convert>
int upload(SpriteDrawData& data, int handle, const Source* source, int width, int height, Convert convert)
{
    IntRect guard;
    handle = allocateTempTexture(width, height, handle, data, guard);
    Renderer* device = renderer();
    if (handle == 0 || !device)
        return 0;
    int pitch = 0;
    std::uint32_t* page = device->lockTempTexture(pitch);
    if (!page)
        return 0;
    // The pitch counts bytes, so the row is stepped in bytes before it becomes a pixel pointer
    // again.
    auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(page) + y * pitch); };
    const IntRect& r = data.sourceRect;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = row(r.top + y) + r.left;
        for (int x = 0; x < width; ++x)
            out[x] = convert(source[static_cast<std::size_t>(y) * width + x]);
    }
    // An edge equal to the guard's lies on the page border and has no ring. Rows are repeated
    // first; the column loop then also runs over those guard rows and so fills the corners.
    if (guard.top != r.top)
        std::copy(row(r.top) + guard.left, row(r.top) + guard.right + 1, row(r.top - 1) + guard.left);
    if (guard.bottom != r.bottom)
        std::copy(row(r.bottom) + guard.left, row(r.bottom) + guard.right + 1, row(r.bottom + 1) + guard.left);
    for (int y = guard.top; y <= guard.bottom; ++y) {
        if (guard.left != r.left)
            row(y)[r.left - 1] = row(y)[r.left];
        if (guard.right != r.right)
            row(y)[r.right + 1] = row(y)[r.right];
    }
    device->unlockTempTexture();
    return handle;
}

} // namespace

TextureSettings& textureSettings()
{
    static TextureSettings settings;
    return settings;
}

void readTextureSection(const XmlElement* root)
{
    const XmlElement* section = root ? root->findChild("texture") : nullptr;
    if (!section)
        return;
    TextureSettings& settings = textureSettings();
    // Starting from the renderer's defaults rather than the current page size means that a missing
    // key undoes earlier growth.
    unsigned width = rendererSettings().defaultTempTextureWidth;
    unsigned height = rendererSettings().defaultTempTextureHeight;
    // A key that is absent keeps its value.
    section->readUnsigned("temp_texture_width", width, width);
    section->readUnsigned("temp_texture_height", height, height);
    section->readUnsigned("texture_scale", settings.textureScale, settings.textureScale);
    section->readUnsigned("mask_scale", settings.maskScale, settings.maskScale);
    // Page sides are kept within what a texture can be.
    settings.tempPageWidth = static_cast<int>(std::clamp(width, 1u, 8192u));
    // Clamping before the cast turns 0 into 1 and 10000 into 8192. A side of at least 1 also lets
    // the doubling in fitTempTextures end.
    settings.tempPageHeight = static_cast<int>(std::clamp(height, 1u, 8192u));
}

void connectTempTextureHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadTextureConfig);
}

int allocateTempTexture(int width, int height, int handle, SpriteDrawData& data, IntRect& guard)
{
    const TextureSettings& settings = textureSettings();
    int pageWidth = settings.tempPageWidth;
    int pageHeight = settings.tempPageHeight;
    if (width <= 0 || height <= 0 || width > pageWidth || height > pageHeight)
        return 0;
    Pages& p = pages();
    int index = 0;
    if (isValid(handle, index)) {
        Slot& slot = p.slots[static_cast<std::size_t>(index)];
        const IntRect& a = slot.allocRect;
        // The reserved size decides, not the last used one: a 100 x 20 place that last held 60 x
        // 10 takes 100 x 20 again.
        if (a.right - a.left >= width - 1 && a.bottom - a.top >= height - 1) {
            slot.usedRect = {a.left, a.left + width - 1, a.top, a.top + height - 1};
            pointAt(data, slot.usedRect);
            guard = slot.guardRect;
            return handle;
        }
    }

    index = p.slotCursor;
    p.slotCursor = (p.slotCursor + 1) % kSlotCount;
    Slot& slot = p.slots[static_cast<std::size_t>(index)];
    // Moves to the next odd stamp: 0 becomes 3, 3 becomes 5, an invalidated 4 becomes 7 and 0xFFFF
    // wraps to 1. It is never 0, so even slot 0 cannot produce the failure handle 0.
    slot.stamp = static_cast<std::uint16_t>((slot.stamp | 1) + 2);

    // A bitmap that does not fit here opens a new shelf; if that runs past the bottom, packing
    // starts over at the top and takes space from older bitmaps.
    if (p.packX + width >= pageWidth || p.shelfTop + height >= pageHeight) {
        p.shelfTop = p.shelfBottom + 1;
        p.packX = 0;
        if (p.shelfTop + height >= pageHeight)
            p.shelfTop = p.shelfBottom = 0;
    }
    // Leaves room for the bitmap's own guard. After a 100-wide bitmap at column 0 the guard ends
    // at 100, packX is 101 and the next bitmap starts at 102.
    int left = p.packX > 0 ? p.packX + 1 : p.packX;
    int top = p.shelfTop > 0 ? p.shelfTop + 1 : p.shelfTop;
    IntRect rect{left, left + width - 1, top, top + height - 1};
    slot.guardRect = {rect.left > 0 ? rect.left - 1 : rect.left, rect.right < pageWidth - 1 ? rect.right + 1 : rect.right,
                      rect.top > 0 ? rect.top - 1 : rect.top,
                      rect.bottom < pageHeight - 1 ? rect.bottom + 1 : rect.bottom};
    p.packX = std::max(p.packX, slot.guardRect.right + 1);
    p.shelfBottom = std::max(p.shelfBottom, slot.guardRect.bottom + 1);

    // Ends the handles of older bitmaps touched by the new guard rectangle. Only the low bit goes,
    // so the slot's next stamp still differs from the old one.
    for (int other = 0; other < kSlotCount; ++other) {
        Slot& s = p.slots[static_cast<std::size_t>(other)];
        if (other != index && (s.stamp & 1) != 0 && overlaps(s.guardRect, slot.guardRect))
            s.stamp = static_cast<std::uint16_t>(s.stamp & ~1u);
    }
    slot.usedRect = slot.allocRect = rect;
    pointAt(data, rect);
    guard = slot.guardRect;
    return static_cast<int>((static_cast<unsigned>(slot.stamp) << 16) | static_cast<unsigned>(index));
}

bool lookupTempTexture(int handle, SpriteDrawData& data)
{
    int index = 0;
    if (!isValid(handle, index))
        return false;
    pointAt(data, pages().slots[static_cast<std::size_t>(index)].usedRect);
    return true;
}

int uploadPixelsToTempTexture(SpriteDrawData& data, int handle, const std::uint32_t* pixels, int width, int height)
{
    return upload(data, handle, pixels, width, height, [](std::uint32_t pixel) { return pixel; });
}

int uploadAlphaToTempTexture(SpriteDrawData& data, int handle, const std::uint8_t* coverage, int width, int height)
{
    // Coverage 0x80 becomes 0x80FFFFFF.
    return upload(data, handle, coverage, width, height,
                  [](std::uint8_t c) { return (static_cast<std::uint32_t>(c) << 24) | 0xFFFFFFu; });
}

// Stamps keep their upper bits: 5 becomes 4 and the slot's next use gets 7, so a handle from
// before does not match the new bitmap.
void resetTempTextures()
{
    Pages& p = pages();
    for (Slot& slot : p.slots)
        slot.stamp = static_cast<std::uint16_t>(slot.stamp & ~1u);
    p.packX = p.shelfTop = p.shelfBottom = 0;
}

bool fitTempTextures()
{
    int width = 0;
    int height = 0;
    getWindowClientSize(width, height);
    TextureSettings& settings = textureSettings();
    if (width <= settings.tempPageWidth && height <= settings.tempPageHeight)
        return false;
    // A 1920-pixel-wide window takes a 1024 page to 2048.
    while (settings.tempPageWidth < width)
        settings.tempPageWidth *= 2;
    while (settings.tempPageHeight < height)
        settings.tempPageHeight *= 2;
    resetTempTextures();
    return true;
}

// Unlike a reset this returns the stamps to 0, so the same handle numbers are given out again; no
// handle may be held across the call.
void clearTempTextureTable()
{
    pages() = Pages{};
}

} // namespace kesto
