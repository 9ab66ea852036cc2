#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"
#include "platform/render/image.h"

namespace kesto {

// One image of a sprite kind: where the image's centre lies in the sprite's
// local space, and the part of the image that is shown.
struct SpriteImage {
    SharedPtr<Image> image;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    IntRect sourceRect;
};

} // namespace kesto
