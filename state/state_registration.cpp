#include "state/state_registration.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "scene/script/existence_kinds.h"
#include "state/current_screen_section.h"
#include "state/flags_section.h"
#include "state/gesture_sequence_item.h"
#include "state/inventory_item.h"
#include "state/item_list_section.h"
#include "state/resource_layer_item.h"
#include "state/solve_progress.h"

#include <string>

namespace kesto {
namespace {

template <class T>
ProfileSection* createSection()
{
    return new T();
}

// Section types register in the order of the sections in the profiles file.
void registerProfileSections()
{
    profileSections::CurrentScreen::registeredIndex =
        registerProfileSection("current_screen", createSection<profileSections::CurrentScreen>);
    profileSections::Flags::registeredIndex = registerProfileSection("flags", createSection<profileSections::Flags>);
    profileSections::ItemList::registeredIndex =
        registerProfileSection("item_list", createSection<profileSections::ItemList>);
}

} // namespace

void registerGameStateNames()
{
    registerProfileSections();
    // The resource items in the order of their keywords.
    registerGestureSequenceItem();
    registerResourceLayerItem();
    registerExistenceKind(ExistenceKind::kInventoryItem, [](const std::string& name) {
        return resourceItems::InventoryItem::find(name) != nullptr;
    });
    registerSolveProgress();
}

} // namespace kesto
