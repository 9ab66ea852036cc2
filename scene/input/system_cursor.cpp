/*
 * Combines two independent wishes into one visible state, and passes it to the platform only when
 * the combined result changes.
 */
#include "scene/input/system_cursor.h"

#include "platform/render/display.h"

namespace kesto {

SystemCursorWishes& systemCursorWishes()
{
    static SystemCursorWishes wishes;
    return wishes;
}

void updateSystemCursorVisibility()
{
    showSystemCursor(App::isSystemCursorShown());
}

namespace App {
namespace {

bool systemCursorVisible()
{
    const SystemCursorWishes& wishes = systemCursorWishes();
    return wishes.platformCursorWish || wishes.scriptCursorWish;
}

void setCursorWish(bool& wish, bool shown)
{
    // With the platform's wish already set, setting the scripts' wish leaves the result true and
    // calls nothing. Clearing the platform's wish after that calls nothing either, and the cursor
    // stays shown.
    bool before = systemCursorVisible();
    wish = shown;
    if (systemCursorVisible() != before)
        updateSystemCursorVisibility();
}

} // namespace

void setSystemCursorShown(bool shown)
{
    setCursorWish(systemCursorWishes().scriptCursorWish, shown);
}

void setPlatformCursorShown(bool shown)
{
    setCursorWish(systemCursorWishes().platformCursorWish, shown);
}

bool isSystemCursorShown()
{
    return systemCursorVisible();
}

bool systemCursorRequested()
{
    return systemCursorWishes().scriptCursorWish;
}

} // namespace App
} // namespace kesto
