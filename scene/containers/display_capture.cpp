/*
 * Reads the whole screen back from the renderer and copies the letterboxed game area out of it,
 * undoing the orientation. Width and height are set only when pixels are returned; on each early
 * exit they stay 0 and the result is empty.
 */
#include "scene/containers/display_capture.h"

#include "core/view_layout.h"
#include "platform/render/display.h"
#include "platform/render/renderer.h"

#include <cstddef>

namespace kesto {

std::vector<std::uint32_t> captureDisplayPixels(int& width, int& height)
{
    width = height = 0;
    Renderer* device = renderer();
    int screenWidth = 0;
    int screenHeight = 0;
    getWindowClientSize(screenWidth, screenHeight);
    if (!device || screenWidth <= 0 || screenHeight <= 0)
        return {};
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight));
    if (!device->captureDisplay(screen.data(), screenWidth, screenHeight))
        return {};

    const LetterboxRect& box = App::letterbox();
    int gw = box.right - box.left;
    int gh = box.bottom - box.top;
    if (gw <= 0 || gh <= 0)
        return {};
    int orientation = App::orientation();
    // Upright and filling the screen, the captured buffer already is the result, so only its alpha
    // is forced and the copy is skipped.
    if (orientation == kOrientationUp && box.left == 0 && box.top == 0 && gw == screenWidth && gh == screenHeight) {
        for (std::uint32_t& pixel : screen)
            pixel |= 0xFF000000u;
        width = gw;
        height = gh;
        return screen;
    }

    // Row r and column c of the game area, as the screen holds it turned.
    auto source = [&](std::int64_t r, std::int64_t c) -> std::int64_t {
        // The box is measured along the game's axes, so when turned right or left a game column
        // runs along the screen's rows. With a 4 by 6 screen, a 6 by 4 box at 0, 0 and the
        // orientation right, row 0 column 0 reads index 3, the end of the first screen row, and
        // column 1 reads index 7, one row below.
        switch (orientation) {
        case kOrientationRight:
            return (box.left + c) * screenWidth + screenWidth - 1 - box.top - r;
        case kOrientationDown:
            return (box.top + gh - 1 - r) * screenWidth + box.left + gw - 1 - c;
        case kOrientationLeft:
            return (screenHeight - 1 - box.left - c) * screenWidth + box.top + r;
        default:
            return (box.top + r) * screenWidth + box.left + c;
        }
    };
    std::vector<std::uint32_t> out(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0xFF000000u);
    auto count = static_cast<std::int64_t>(screen.size());
    for (int r = 0; r < gh; ++r) {
        for (int c = 0; c < gw; ++c) {
            std::int64_t at = source(r, c);
            // A game area that does not fit the back buffer reads black there.
            if (at >= 0 && at < count)
                out[static_cast<std::size_t>(r) * gw + c] = screen[static_cast<std::size_t>(at)] | 0xFF000000u;
        }
    }
    width = gw;
    height = gh;
    return out;
}

} // namespace kesto
