/*
 * Connects the game state to the registries that the rest of the program looks names up in.
 * Profile sections are registered first, followed by actions, resource items, the tests and hooks
 * the scene calls, and finally the display fields. Each step hands over functions or factories, so
 * registering a section type creates no section. The order within the section list matters beyond
 * this run, because saved profiles depend on it.
 */
#include "state/state_registration.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "scene/script/existence_kinds.h"
#include "state/award_actions.h"
#include "state/awards_section.h"
#include "state/card_deck_section.h"
#include "state/card_items.h"
#include "state/charge_actions.h"
#include "state/charges_section.h"
#include "state/cognitive_actions.h"
#include "state/current_screen_section.h"
#include "state/flag_actions.h"
#include "state/flags_section.h"
#include "state/game_clock_actions.h"
#include "state/game_clock_section.h"
#include "state/gesture_sequence_item.h"
#include "state/grid_conditions.h"
#include "state/grid_control_section.h"
#include "state/high_scores_section.h"
#include "state/hint_actions.h"
#include "state/hints_section.h"
#include "state/inventory_actions.h"
#include "state/inventory_item.h"
#include "state/inventory_limits_section.h"
#include "state/inventory_section.h"
#include "state/item_list_actions.h"
#include "state/item_list_section.h"
#include "state/level_actions.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/plane_set.h"
#include "state/profile_actions.h"
#include "state/resource_layer_item.h"
#include "state/solve_check_actions.h"
#include "state/solve_progress.h"
#include "state/sprite_set_section.h"
#include "state/sprite_state_section.h"
#include "state/state_save_actions.h"
#include "state/token_actions.h"
#include "state/tokens_section.h"
#include "state/towers_of_london.h"
#include "state/volume_group_item.h"
#include "state/voren_profile_section.h"

#include <string>

namespace kesto {
namespace {

// Gives every section type a factory of the same signature, so that one can be passed as a plain
// function. Nothing here keeps the new object, so its release is up to the caller.
template <class T>
ProfileSection* createSection()
{
    return new T();
}

// Section types register in the order of the sections in the profiles file;
// the order is the file's format.
template <class T>
void registerSection(const char* name)
{
    // The index is kept in the type itself, where typeIndex() of its instances reads it. SpriteSet
    // and SpriteState, for example, hold -1 until this line has run for them.
    T::registeredIndex = registerProfileSection(name, createSection<T>);
}

void registerProfileSections()
{
    // Keep this order even where it is not alphabetical, as with awards at the end; sorting the
    // list would change the layout of the profiles file.
    registerSection<profileSections::CardDeck>("card_deck");
    registerSection<profileSections::VORENProfile>("VORENProfile");
    registerSection<profileSections::Charges>("charges");
    registerSection<profileSections::CurrentScreen>("current_screen");
    registerSection<profileSections::Flags>("flags");
    registerSection<profileSections::GameClock>("game_clock");
    registerSection<profileSections::GridControl>("grid_control");
    registerSection<profileSections::HighScores>("high_scores");
    registerSection<profileSections::Hints>("hints");
    registerSection<profileSections::Inventory>("inventory");
    registerSection<profileSections::InventoryLimits>("inventory_limits");
    registerSection<profileSections::ItemList>("item_list");
    registerSection<profileSections::Levels>("levels");
    registerSection<profileSections::SpriteSet>("sprite_set");
    registerSection<profileSections::SpriteState>("sprite_state");
    registerSection<profileSections::Tokens>("tokens");
    registerSection<profileSections::Awards>("awards");
}

} // namespace

// Call it once, before any profile sections are created. Nothing here skips a second run, which
// would register each section type again and overwrite its index.
void registerGameStateNames()
{
    registerProfileSections();
    // The game state's action units.
    registerFlagActions();
    registerProfileActions();
    registerStateSaveActions();
    registerSolveCheckActions();
    registerInventoryActions();
    registerTokenActions();
    registerChargeActions();
    registerItemListActions();
    registerHintActions();
    registerAwardActions();
    registerGameClockActions();
    registerLevelActions();
    registerCognitiveActions();
    registerGridConditions();
    // The resource items in the order of their keywords.
    registerCardItems();
    registerGestureSequenceItem();
    registerInventoryItems();
    registerLevelDataItem();
    registerPlaneSetItem();
    // The registry this item goes into is built on first use, so no setup call has to come before
    // it.
    registerResourceLayerItem();
    registerTowersOfLondonItem();
    registerVolumeGroupItem();
    // The name is looked up when the test is called, not now, so the answer reflects the inventory
    // items that exist at that moment.
    registerExistenceKind(ExistenceKind::kInventoryItem, [](const std::string& name) {
        return resourceItems::InventoryItem::find(name) != nullptr;
    });
    registerSolveProgress();
    registerTokenFields();
    registerLevelFields();
}

} // namespace kesto
