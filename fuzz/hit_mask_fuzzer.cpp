// A picture's hit mask (".kes" bytes) under what the rest of the data claims
// about it, the fuzzer choosing from the input's first bytes: the picture's
// size (as its DDS header gives it), the mask scale and filter settings of
// the system configuration, the sprite's click mode, mask filter, source
// rectangle, offsets and scale. A static sprite builds and filters its mask
// from it and is hit tested; then two copies of the picture share one
// sprite's masks, one mask each, as a flipbook's pages do.

#include "fuzz/scene_fuzz_support.h"

#include "platform/render/image.h"
#include "platform/render/temp_textures.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/static_sprite.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Masks of the demo's 800 x 600 pictures are 60 KB; a few times that.
constexpr std::size_t kMaxInputBytes = 256 * 1024;
// The filters' work is the area they reach, up to a mask of 32 MiB: gaps and
// growth up to this many pixels show every shape, and larger ones only cost
// more of the same work, more than the fuzzer's time limit allows.
constexpr std::uint32_t kFilterReach = 1024;

// A few places around and inside the sprite, hit in every mode.
void probe(const kesto::Sprite& sprite, float scale)
{
    for (float x : {-1000.0f, -7.5f, 0.0f, 3.0f, 40.0f, 1e9f}) {
        for (float y : {-3.0f, 0.0f, 11.0f, 600.0f}) {
            const float world[2] = {x * scale, y * scale};
            for (int mode = 1; mode <= 8; ++mode)
                sprite.hitTestWorld(world, mode);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::enterScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > kMaxInputBytes)
        return -1;
    fuzz::InputBytes input(data, size);
    std::uint32_t width = input.takeU32();
    std::uint32_t height = input.takeU32();
    textureSettings().maskScale = input.takeU8();
    maskFilterSettings().smoothRange = input.takeU32() % kFilterReach;
    maskFilterSettings().expandCount = input.takeU32() % kFilterReach;
    std::uint8_t modes = input.takeU8();
    IntRect source{input.takeI32(), input.takeI32(), input.takeI32(), input.takeI32()};
    float offsetX = input.takeFloat();
    float offsetY = input.takeFloat();
    float copyX = input.takeFloat();
    float copyY = input.takeFloat();
    float scale = input.takeFloat();
    std::vector<std::uint8_t> mask = input.rest();

    SharedPtr<Image> image(new Image(std::string()));
    image->width = width;
    image->height = height;
    image->texturePending = false;
    image->mask = mask.empty() ? nullptr : mask.data();
    image->maskSize = static_cast<std::uint32_t>(mask.size());

    StaticSprite sprite(nullptr, std::string(), nullptr, nullptr);
    sprite.picture = SpriteImage{image, offsetX, offsetY, source};
    sprite.clickMode = (modes & 1) != 0 ? kClickPixel : kClickOnion;
    sprite.filterClickMask = 1 + (modes >> 1) % 3;
    sprite.drawnTransform = DrawnTransform{0.0f, 0.0f, 0.0f, -scale, 1.0f};
    sprite.updateBounds();
    filterMasks(&sprite);
    sprite.isLoading();
    probe(sprite, scale);

    SpriteImage copy = sprite.picture;
    copy.offsetX = copyX;
    copy.offsetY = copyY;
    IntRect both = kGrowingBoundsStart;
    extendBounds(sprite.picture, both);
    extendBounds(copy, both);
    allocateMasks(both, both, &sprite, 2);
    const float origin[2] = {0.0f, 0.0f};
    rasteriseImageMask(sprite.picture, &sprite, origin, source, 0);
    rasteriseImageMask(copy, &sprite, origin, source, 1);
    filterMask(1, &sprite, 2 + (modes >> 3) % 2);
    filterMasks(&sprite);
    for (sprite.currentMask = 0; sprite.currentMask < 2; ++sprite.currentMask)
        probe(sprite, scale);

    hitMaskCoversRect(*image, source.left, source.right, source.top, source.bottom);
    return 0;
}
