/*
 * Turns the combined cursor wish into a single ShowCursor step.
 */
#include "app/system_cursor.h"

#include "app/app.h"
#include "platform/compat/win32.h"

namespace kesto {

void updateSystemCursorVisibility()
{
    ShowCursor(App::isSystemCursorShown() ? TRUE : FALSE);
}

} // namespace kesto
