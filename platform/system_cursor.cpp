/*
 * Passes the choice to ShowCursor, which keeps a counter, so hides and shows must balance.
 */
#include "platform/system_cursor.h"

#include "platform/compat/win32.h"

namespace kesto {

void showSystemCursor(bool shown)
{
    ShowCursor(shown ? TRUE : FALSE);
}

} // namespace kesto
