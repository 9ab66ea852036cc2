#pragma once

#include "platform/render/renderer.h"

namespace kesto::bench {

// The reference scene of the renderer's benchmark: a full-frame opaque
// background and alpha-blended DXT5 sprites (an opaque disc with a soft
// edge in varied colours), a fifth of them scaled or rotated, spread over
// the frame. Its textures live on the global renderer.
class ReferenceScene {
public:
    ReferenceScene(int width, int height, int sprites, int spriteSide);
    ~ReferenceScene();
    ReferenceScene(const ReferenceScene&) = delete;
    ReferenceScene& operator=(const ReferenceScene&) = delete;

    // Both textures were made.
    bool ready() const { return background_ != 0 && sprite_ != 0; }
    // Draws the scene into the frame in progress; the background with the
    // renderer's blend mode `backgroundBlendMode` (3 none, 1 alpha).
    void draw(int backgroundBlendMode = 3) const;

private:
    int width_;
    int height_;
    int sprites_;
    int spriteSide_;
    TextureHandle background_ = 0;
    TextureHandle sprite_ = 0;
};

} // namespace kesto::bench
