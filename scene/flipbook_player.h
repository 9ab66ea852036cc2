#pragma once

#include <cstdint>

namespace kesto {

class Clock;

// Play modes of a flipbook player.
inline constexpr std::uint32_t kPlayModePage = 256;

// The frame animation state of the flipbook and background sprites: the page
// count, the page shown and the play mode.
class FlipbookPlayer {
public:
    explicit FlipbookPlayer(Clock* playerClock) : clock(playerClock) {}

    // Stands still on the page, in mode "page".
    void showPage(std::uint32_t page);

    // The time source; not owned.
    Clock* clock;
    std::uint32_t frameCount = 0;
    std::uint32_t current = 0;
    std::uint32_t mode = 0;
    bool forward = false;
    bool backward = false;
};

} // namespace kesto
