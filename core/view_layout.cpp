/*
 * Holds the one layout that the whole program shares, with read-only access through App.
 */
#include "core/view_layout.h"

namespace kesto {

ViewLayout& viewLayout()
{
    static ViewLayout layout;
    return layout;
}

namespace App {

const LetterboxRect& letterbox()
{
    return viewLayout().letterbox;
}

int orientation()
{
    return viewLayout().orientation;
}

} // namespace App
} // namespace kesto
