#include "scene/containers/solve_display.h"

#include "core/float_convert.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <cstdint>

namespace kesto {

void updateSolveDisplay(int count, int total, Sprite* display, int baseline)
{
    FlipbookPlayer* player = display ? display->flipbookPlayer() : nullptr;
    if (!player || player->frameCount < 2)
        return;
    auto c = static_cast<std::uint32_t>(count);
    auto t = static_cast<std::uint32_t>(total);
    auto b = static_cast<std::uint32_t>(baseline);
    std::uint32_t frames = player->frameCount;
    if (baseline == -1 || c <= b) {
        player->showPage(0);
        return;
    }
    std::uint32_t page = frames - 1;
    if (b < t && c < t) {
        float share = static_cast<float>(c - b) / static_cast<float>(t - b);
        // A share that rounds up to 1 still stays on the last page.
        page = std::min(page, static_cast<std::uint32_t>(floatToInt(share * static_cast<float>(frames))));
    }
    // Progress moves directly toward its page, never round the far end.
    player->playToPage(page, easeLinear, false, kPlayModePingpong);
}

} // namespace kesto
