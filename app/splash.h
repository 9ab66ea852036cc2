#pragma once

#include "scene/containers/sprite_container.h"

#include <cstdint>
#include <vector>

namespace kesto {

// The start-up splash: a built-in picture centred on black, shown while the
// game data loads and for at least 1400 ms from its first update; then it
// posts the game-data event and removes itself from the layer stack.
class Splash : public SpriteContainer {
public:
    // Unpacks the picture that suits the letterbox rectangle and pushes the
    // splash on top of the layer stack, which owns it from then on.
    Splash();

    bool draw(SpriteContainer* cover) override;
    void update() override;
    // The splash has no document of its own.
    bool isLoading() override { return false; }
    bool loadStep() override { return false; }
    void unload() override {}

private:
    // Handle of the picture in the temporary texture pages; 0 until uploaded.
    int imageHandle_ = 0;
    bool started_ = false;
    std::uint32_t startTime_ = 0;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace kesto
