// The cursors of every pointer at once, and the cursor new pointers start
// with.

#include "scene/input/cursor.h"
#include "scene/input/pointer.h"

namespace kesto {

std::string& defaultCursorName()
{
    static std::string name;
    return name;
}

void setCursorModeAll(const Sprite* sprite, const SpriteContainer* container)
{
    for (auto& pointer : pointerList())
        if (pointer->active)
            pointer->cursor.setMode(sprite, container);
}

void setDefaultCursorAll(const std::string& name)
{
    for (auto& pointer : pointerList())
        if (pointer->active)
            pointer->cursor.setDefaultCursor(name);
}

} // namespace kesto
