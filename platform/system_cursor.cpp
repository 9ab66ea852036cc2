#include "platform/system_cursor.h"

#include "core/app.h"
#include "platform/compat/win32.h"

namespace kesto {

void updateSystemCursorVisibility()
{
    ShowCursor(App::isSystemCursorShown() ? TRUE : FALSE);
}

} // namespace kesto
