// Drawing a pointer's cursor over the scene.

#include "core/view_layout.h"
#include "scene/containers/container_view.h"
#include "scene/containers/current_view.h"
#include "scene/input/cursor.h"
#include "scene/input/system_cursor.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace kesto {
namespace {

// A cursor's space size as the view's int size.
int spaceSize(std::uint32_t size)
{
    return static_cast<int>(std::min<std::uint32_t>(size, INT_MAX));
}

void useViewOfSize(int width, int height)
{
    App::setCurrentView(centredView(static_cast<float>(width), static_cast<float>(height)), width, height);
}

} // namespace

// The position is scaled from the view area into the cursor's own space when
// it has one. Nothing is drawn while the view area is empty, which would
// leave no scale.
void PointerCursor::draw()
{
    if (!inside || App::systemCursorRequested())
        return;
    const SharedPtr<Cursor>& chosen = chosenCursor();
    if (!chosen || !chosen->sprite || chosen->sprite->isLoading())
        return;
    const Cursor& cursor = *chosen;
    const LetterboxRect& box = App::letterbox();
    int viewWidth = box.right - box.left;
    int viewHeight = box.bottom - box.top;
    if (viewWidth <= 0 || viewHeight <= 0)
        return;

    std::int64_t x = lastRaw.x;
    std::int64_t y = lastRaw.y;
    if (cursor.layerWidth != 0 && cursor.layerHeight != 0) {
        useViewOfSize(spaceSize(cursor.layerWidth), spaceSize(cursor.layerHeight));
        x = x * cursor.layerWidth / viewWidth;
        y = y * cursor.layerHeight / viewHeight;
    } else {
        useViewOfSize(viewWidth, viewHeight);
    }
    Sprite& image = *cursor.sprite;
    image.location.x = static_cast<float>(x + cursor.anchorX);
    image.location.y = static_cast<float>(y + cursor.anchorY);

    std::uint32_t ownGlowColour = image.glowColor;
    float ownGlowSize = image.glowSize;
    bool glowing = (glowColour >> 24) != 0;
    if (glowing) {
        image.glowColor = glowColour;
        image.glowSize = glowSize;
    }
    image.draw();
    if (glowing) {
        image.glowColor = ownGlowColour;
        image.glowSize = ownGlowSize;
    }
}

} // namespace kesto
