/*
 * Stops a flipbook on one page, clearing both direction flags with the mode change.
 */
#include "scene/flipbook_player.h"

namespace kesto {

void FlipbookPlayer::showPage(std::uint32_t page)
{
    current = page;
    forward = false;
    backward = false;
    mode = kPlayModePage;
}

} // namespace kesto
