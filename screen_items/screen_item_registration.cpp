#include "screen_items/screen_item_registration.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "screen_items/checkbox.h"
#include "screen_items/radio_group.h"
#include "screen_items/slider.h"
#include "screen_items/sprite_groups.h"

namespace kesto::screenItems {
namespace {

// Layer items finish at once and leave nothing to end.
void registerLayerItem(const char* name, ElementCreate create)
{
    ElementRegistry::registerElement(name, layerElementRegistry(), create, nullptr, nullptr, false);
}

} // namespace

void registerScreenItems()
{
    registerLayerItem("slider", Slider::create);
    registerLayerItem("checkbox", Checkbox::create);
    registerLayerItem("action_group", createActionGroup);
    registerLayerItem("radio_group", RadioGroup::create);
    registerLayerItem("popup_menu", createPopupMenu);
}

} // namespace kesto::screenItems
