/*
 * Registers the filter families one after another; the order of the calls is also the order in
 * which their keywords are recorded.
 */
#include "scene/filters/attribute_filters.h"
#include "scene/filters/drawing_filters.h"
#include "scene/filters/filter.h"
#include "scene/filters/follow_sprite_filter.h"
#include "scene/filters/force_filters.h"
#include "scene/filters/lerp_filter.h"

namespace kesto {

void registerFilters()
{
    registerDrawingFilters();
    registerLerpFilter();
    registerForceFilters();
    registerAttributeFilters();
    registerFollowSpriteFilter();
}

} // namespace kesto
