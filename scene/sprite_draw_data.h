#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"
#include "platform/render/image.h"

#include <cstdint>

namespace kesto {

// One draw of a sprite: what to draw, from where in the image, where and how.
struct SpriteDrawData {
    SharedPtr<Image> image;
    IntRect sourceRect;
    float x = 0.0f;
    float y = 0.0f;
    float upX = 0.0f;
    float upY = -1.0f;
    float widthFactor = 1.0f;
    std::uint32_t color = 0xFFFFFFFF;
    int blendMode = 1;
    // 1 textured from the image, 2 from the temporary texture pages, 3 untextured.
    int renderMode = 1;
};

} // namespace kesto
