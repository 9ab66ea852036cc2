/*
 * Gathers the registration of the drawing, lerp, force, attribute and follow-sprite filters into a
 * single call.
 */
#include "scene/attribute_filters.h"
#include "scene/drawing_filters.h"
#include "scene/filter.h"
#include "scene/follow_sprite_filter.h"
#include "scene/force_filters.h"
#include "scene/lerp_filter.h"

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
