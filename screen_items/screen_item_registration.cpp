/*
 * Ties the element names of the layer items to the functions that build them. One call to
 * registerScreenItems fills the layer registry through a small helper, then registers the plane
 * actions and plane values. An element name is passed as the literal that layer data must use, so
 * changing one here stops existing data from finding its item.
 */
#include "screen_items/screen_item_registration.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "screen_items/attribute_display.h"
#include "screen_items/charges_display.h"
#include "screen_items/checkbox.h"
#include "screen_items/credits_roll.h"
#include "screen_items/game_time_display.h"
#include "screen_items/grid_control.h"
#include "screen_items/plane_actions.h"
#include "screen_items/plane_info.h"
#include "screen_items/plane_manager.h"
#include "screen_items/plane_ui.h"
#include "screen_items/profile_display.h"
#include "screen_items/radio_group.h"
#include "screen_items/slider.h"
#include "screen_items/sprite_groups.h"
#include "screen_items/token_display.h"
#include "screen_items/towers_display.h"
#include "screen_items/level_display.h"
#include "screen_items/item_list_display.h"
#include "screen_items/inventory_display.h"

namespace kesto::screenItems {
namespace {

// Layer items are read wherever they stand and never deferred.
void registerLayerItem(const char* name, ElementCreate create, ElementEnd end = nullptr)
{
    // The end function stays null for an item that needs no step at its closing tag; the last
    // argument, false, is what keeps the item from being deferred.
    ElementRegistry::registerElement(name, layerElementRegistry(), create, nullptr, end, false);
}

} // namespace

void registerScreenItems()
{
    registerLayerItem("towers_display", createTowersDisplay);
    registerLayerItem("token_display", createTokenDisplay);
    registerLayerItem("profile_display", createProfileDisplay);
    registerLayerItem("charges_display", createChargesDisplay);
    registerLayerItem("attribute_display", createAttributeDisplay);
    registerLayerItem("game_time_display", createGameTimeDisplay);
    // The credits roll is the one item here that passes an end function as well.
    registerLayerItem("credits_roll", createCreditsRoll, endCreditsRoll);
    registerLayerItem("slider", Slider::create);
    registerLayerItem("checkbox", Checkbox::create);
    // This item fills no slot: it only links sprites that already exist, as the popup menu below
    // does.
    registerLayerItem("action_group", createActionGroup);
    registerLayerItem("radio_group", RadioGroup::create);
    registerLayerItem("popup_menu", createPopupMenu);
    registerLayerItem("level_display", createLevelDisplay);
    registerLayerItem("item_list_display", createItemListDisplay);
    registerLayerItem("inventory_display", createInventoryDisplay);
    registerLayerItem("grid_control", GridControl::create);
    registerLayerItem("plane_manager", PlaneManager::create);
    registerLayerItem("plane_ui", PlaneUI::create);
    registerLayerItem("plane_info", PlaneInfo::create);
    registerPlaneActions();
    registerPlaneValues();
}

} // namespace kesto::screenItems
