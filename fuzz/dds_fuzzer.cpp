// A DDS file as the input's bytes, made into a picture as a loaded file is
// (the renderer's texture takes the bytes over) and drawn on the software
// device: whole and scaled to the view, a corner turned and added, and under
// a rectangle reaching past every edge, opaque.

#include "fuzz/scene_fuzz_support.h"

#include "core/array_allocation.h"
#include "platform/render/image.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kViewWidth = 64;
constexpr int kViewHeight = 48;
// The demo's largest pictures are 800 x 600 DXT1 (240 KB); a few times that.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

int clampedSide(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::enterScratchFolder(argc, argv);
    return kesto::fuzz::startSoftwareDevice(kViewWidth, kViewHeight) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > kMaxFileBytes)
        return -1;
    void* raw = allocateArray(size);
    if (!raw)
        return 0;
    if (size != 0)
        std::memcpy(raw, data, size);
    SharedPtr<Image> image = makeImageFromDdsBytes(static_cast<const std::uint8_t*>(raw), raw,
                                                   static_cast<std::uint32_t>(size));
    for (int poll = 0; poll < 3 && image->pollLoad(); ++poll) {
    }
    std::int64_t width = image->width;
    std::int64_t height = image->height;

    SpriteDrawData whole;
    whole.image = image;
    whole.sourceRect = {0, clampedSide(width - 1), 0, clampedSide(height - 1)};
    whole.upY = -kViewHeight / 2.0f;
    whole.widthFactor = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    drawSpriteData(whole);

    SpriteDrawData corner = whole;
    corner.sourceRect = {0, 15, 0, 15};
    corner.x = 10.0f;
    corner.y = -5.0f;
    corner.upX = 4.0f;
    corner.upY = -7.0f;
    corner.widthFactor = 1.0f;
    corner.blendMode = 2;
    corner.color = 0xC0FF8040;
    drawSpriteData(corner);

    SpriteDrawData beyond = whole;
    beyond.sourceRect = {-8, clampedSide(width + 8), -8, clampedSide(height + 8)};
    beyond.blendMode = 3;
    drawSpriteData(beyond);

    fuzz::presentFrame();
    // The draw state lets go of the picture, so that it goes now.
    resetRenderStateCache();
    return 0;
}
