#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"
#include "platform/render/image.h"

#include <cmath>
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

    // Moves the position by a local offset: lx along the right vector
    // (-upY, upX) x widthFactor and ly against the up vector. Offsets within
    // 0.001 of zero leave it.
    void applyAnchor(float lx, float ly)
    {
        if (std::fabs(lx) <= 0.001f && std::fabs(ly) <= 0.001f)
            return;
        x += lx * -upY * widthFactor - ly * upX;
        y += lx * upX * widthFactor - ly * upY;
    }
};

} // namespace kesto
