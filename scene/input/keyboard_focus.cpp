/*
 * Holds one process-wide sprite pointer for keyboard focus, null until set, without owning the
 * sprite.
 */
#include "scene/input/keyboard_focus.h"

namespace kesto::App {
namespace {

Sprite*& focus()
{
    static Sprite* sprite = nullptr;
    return sprite;
}

} // namespace

Sprite* keyboardFocus()
{
    return focus();
}

void setKeyboardFocus(Sprite* sprite)
{
    focus() = sprite;
}

} // namespace kesto::App
