#include "scene/drawing_filters.h"
#include "scene/filter.h"

namespace kesto {

void registerFilters()
{
    registerDrawingFilters();
}

} // namespace kesto
