/*
 * Builds two textures in memory, a noisy opaque background and a DXT5 disc, and draws them as a
 * repeatable frame with the background first and the sprites over it. The constructor makes both
 * through the global renderer, so one must exist by then, and the destructor hands them back if
 * one is still set. Each sprite's position, scale and angle come from its index alone, so repeated
 * draws ask for the same work.
 */
#include "bench/reference_scene.h"

#include "bench/background_quad.h"
#include "platform/render/sprite_draw_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto::bench {
namespace {

std::string dxt5Picture(int side)
{
    // After the 128-byte header each 4 x 4 block takes 16 bytes, so a side of 128 gives 32 x 32
    // blocks.
    std::string file(128, '\0');
    auto put32 = [&file](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put32(4, 124);
    put32(12, static_cast<std::uint32_t>(side));
    put32(16, static_cast<std::uint32_t>(side));
    file.replace(84, 4, "DXT5");
    // A sprite as drawn pictures are: an opaque disc with a soft edge, clear
    // corners, in varied colours.
    float middle = static_cast<float>(side / 4 - 1) / 2;
    float radius = static_cast<float>(side) / 8;
    for (int by = 0; by < side / 4; ++by) {
        for (int bx = 0; bx < side / 4; ++bx) {
            float distance = std::hypot(static_cast<float>(bx) - middle, static_cast<float>(by) - middle);
            // Distances are in blocks: at side 128 the radius is 16, so blocks within 12 of the
            // middle are opaque, one at 14 gets alpha 127, and those from 16 outwards are clear.
            float opacity = std::clamp((radius - distance) / 4.0f, 0.0f, 1.0f);
            auto alpha = static_cast<char>(static_cast<int>(opacity * 255.0f));
            // The zero indices give all 16 texels the first alpha endpoint.
            std::string block = {alpha, 0, 0, 0, 0, 0, 0, 0};
            block += {static_cast<char>(bx * 8), static_cast<char>(0xF8), static_cast<char>(by * 8), 0x07,
                      0x1B, 0x6C, static_cast<char>(0xB1), static_cast<char>(0xE4)};
            file += block;
        }
    }
    return file;
}

} // namespace

ReferenceScene::ReferenceScene(int width, int height, int sprites, int spriteSide)
    : width_(width), height_(height), sprites_(sprites), spriteSide_(spriteSide)
{
    std::vector<std::uint32_t> background(static_cast<std::size_t>(width) * height);
    // The multiplier scatters the colours of neighbouring pixels, and the OR sets alpha to 255
    // whatever the shift leaves there.
    for (std::size_t i = 0; i < background.size(); ++i)
        background[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    background_ = renderer()->createTextureFromPixels(background.data(), width, height);
    std::string sprite = dxt5Picture(spriteSide);
    unsigned w = 0;
    unsigned h = 0;
    sprite_ = renderer()->createTextureFromDds(reinterpret_cast<const std::uint8_t*>(sprite.data()),
                                               static_cast<std::uint32_t>(sprite.size()), w, h);
}

ReferenceScene::~ReferenceScene()
{
    if (Renderer* device = renderer()) {
        device->releaseTexture(background_);
        device->releaseTexture(sprite_);
    }
}

void ReferenceScene::draw(int backgroundBlendMode) const
{
    drawBackgroundQuad(background_, width_, height_, backgroundBlendMode);
    Renderer* device = renderer();
    device->setBlendMode(1);
    device->bindTexture(sprite_);
    SpriteDrawData data;
    data.sourceRect = {0, spriteSide_ - 1, 0, spriteSide_ - 1};
    for (int i = 0; i < sprites_; ++i) {
        // The remainder keeps x between 64 and 959 for a side of 128 in a width of 1024. The frame
        // must be larger than the sprite both ways, since equal sizes would divide by zero.
        data.x = static_cast<float>(spriteSide_ / 2 + (i * 97) % (width_ - spriteSide_));
        data.y = static_cast<float>(spriteSide_ / 2 + (i * 61) % (height_ - spriteSide_));
        float scale = 1.0f;
        float angle = 0.0f;
        // Sprite 10 gets scale 1.05 and an angle of 3 radians, while sprite 0 is only scaled, to
        // 0.75.
        if (i % 5 == 0) {
            scale = 0.75f + 0.1f * static_cast<float>(i % 7);
            angle = 0.3f * static_cast<float>(i % 11);
        }
        data.upX = std::sin(angle) * scale;
        data.upY = -std::cos(angle) * scale;
        renderSpriteQuad(data, 0xFFFFFFFF);
    }
}

} // namespace kesto::bench
