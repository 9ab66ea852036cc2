/*
 * Pins the names the engine registers, such as actions, elements, filters and gestures, by
 * comparing the registration log with a fixed list. A second test covers the detection of repeats,
 * where a name counts as repeated when the same kind registers it again. Both work on one log
 * shared by the registries, which records a kind and a name for every registration. The list
 * follows the order of the calls and not the kinds, which is why actions appear in several
 * separate runs.
 */
#include "app/startup.h"
#include "core/element_registries.h"
#include "core/registration_manifest.h"
#include "core/startup_hooks.h"
#include "script/action_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

// Every name the engine registers, with its kind, in registration order.
// A unit that registers names adds them here; the test fails on any
// difference, and on any name registered twice.
const std::vector<RegisteredName> kManifest = {
    {"action", "advance_action_sequence"},
    {"action", "start_action_sequence"},
    {"action", "stop_action_sequence"},
    {"action", "exit_game"},
    {"action", "goto"},
    {"action", "no_op"},
    {"action", "queue_action_list"},
    {"action", "queue_bound_action_list"},
    {"action", "random_actions"},
    {"action", "run_action_list"},
    {"action", "suspend_exit_request"},
    {"action", "set_enter_actions"},
    {"action", "set_escape_actions"},
    {"action", "set_exit_request_actions"},
    {"action", "set_gain_focus_actions"},
    {"action", "set_help_actions"},
    {"action", "set_keyboard_focus"},
    {"action", "set_landscape_actions"},
    {"action", "set_lost_focus_actions"},
    {"action", "set_missed_key_actions"},
    {"action", "set_portrait_actions"},
    {"action", "break_combo"},
    {"action", "combo_event"},
    {"action", "set_combo_actions"},
    {"action", "set_combo_broke_actions"},
    {"action", "cache_cursor"},
    {"action", "cache_screen"},
    {"action", "cache_string"},
    {"action", "purge_object_cache"},
    {"action", "set_solve_actions"},
    {"action", "set_solve_display"},
    {"action", "play_stream"},
    {"action", "delayed_actions"},
    {"action", "queue_delayed_actions"},
    {"action", "run_delayed_actions"},
    {"action", "run_sprite_action_list"},
    {"action", "wait_flipbook_mode"},
    {"action", "wait_for_sprite"},
    {"action", "if_exists"},
    {"action", "if_layer_exists"},
    {"action", "if_layer_flag"},
    {"action", "if_same_sprite"},
    {"action", "if_sprite_equals"},
    {"base element", "if"},
    {"base element", "sprite"},
    {"base element", "action_list"},
    {"base element", "action_set"},
    {"base element", "action_sequence"},
    {"base element", "start_actions"},
    {"base element", "actor_template"},
    {"base element", "transformer"},
    {"layer element", "solve_state"},
    {"layer element", "secondary_solve_state"},
    {"layer element", "sprite_set"},
    {"layer element", "load_actions"},
    {"layer element", "shown_actions"},
    {"layer element", "hidden_actions"},
    {"layer element", "navigation_network"},
    {"layer element", "particle_field"},
    {"layer element", "solve_block"},
    {"layer element", "bypass_actions"},
    {"layer element", "solve_actions"},
    {"layer element", "unsolve_actions"},
    {"layer element", "start_actions"},
    {"layer element", "all_found_actions"},
    {"game data section", "colors"},
    {"game data section", "screen_sequence"},
    {"game data section", "loading_screen"},
    {"character element", "anim"},
    {"character element", "clock"},
    {"character element", "speed"},
    {"character element", "inertia"},
    {"character element", "click_mode"},
    {"character element", "physics"},
    {"character element", "bounds"},
    {"sprite kind", "background"},
    {"sprite kind", "button"},
    {"sprite kind", "flipbook"},
    {"sprite kind", "marker"},
    {"sprite kind", "region"},
    {"sprite kind", "static"},
    {"sprite kind", "string"},
    {"filter", "positional_scale"},
    {"filter", "in_layer"},
    {"filter", "fixed_width"},
    {"filter", "snap_to_angle"},
    {"filter", "lerp"},
    {"filter", "apply_force"},
    {"filter", "dynamic_page"},
    {"filter", "track_to_attribute"},
    {"filter", "proximity_attribute"},
    {"filter", "follow_sprite"},
    {"gesture", "circle"},
    {"gesture", "any"},
    {"gesture", "click"},
    {"gesture", "hold"},
    {"gesture", "side_side"},
    {"gesture", "infinity"},
    {"gesture", "sweep_left"},
    {"gesture", "sweep_right"},
    {"gesture", "swipe_down"},
    {"gesture", "swipe_left"},
    {"gesture", "swipe_right"},
    {"gesture", "swipe_up"},
    {"gesture", "drag_down"},
    {"gesture", "drag_left"},
    {"gesture", "drag_right"},
    {"gesture", "drag_up"},
    {"gesture", "up_down"},
    {"gesture", "figure8"},
    {"action", "set_screen"},
    {"action", "load_screen"},
    {"action", "add_screen"},
    {"action", "set_loading_screen"},
    {"action", "remove_loading_screen"},
    {"action", "set_next_screen"},
    {"action", "play_screen_sequence"},
    {"action", "lock_top_layer"},
    {"action", "unlock_top_layer"},
    {"action", "float_top_layer"},
    {"action", "unfloat_top_layer"},
    {"action", "remove_top_layer"},
    {"action", "set_level_layer"},
    {"action", "remove_layer"},
    {"action", "suspend_remove_layer"},
    {"action", "resume_remove_layer"},
    {"action", "show_system_cursor"},
    {"action", "hide_system_cursor"},
    {"action", "set_temp_cursor_mode"},
    {"action", "set_cursor_glow"},
    {"action", "set_pointer_glow"},
    {"action", "set_pickup_cursor"},
    {"action", "set_cursor_mode"},
    {"action", "restore_cursor_mode"},
    {"action", "cancel_drag"},
    {"action", "unblock_pointer"},
    {"action", "block_pointer"},
    {"action", "if_system_cursor_visible"},
    {"action", "if_multi_touch"},
    {"action", "if_cursor_mode"},
    {"action", "set_background"},
    {"action", "set_background_mode"},
    {"action", "set_background_page"},
    {"action", "play_background_to_page"},
    {"action", "set_background_rate"},
    {"action", "fade_background_rate"},
    {"action", "wait_background_mode"},
    {"action", "set_background_frame"},
    {"action", "lock_step"},
    {"action", "apply_gesture"},
    {"action", "activate_listener"},
    {"action", "suppress_gestures"},
    {"action", "walk_to"},
    {"action", "enable_navigation_link"},
    {"action", "disable_navigation_link"},
    {"action", "character_physics"},
    {"action", "add_character"},
    {"action", "teleport"},
    {"action", "show_character"},
    {"action", "hide_character"},
    {"action", "chase_pointer"},
    {"action", "chase_cursor"},
    {"action", "character_anim"},
    {"action", "track_point"},
    {"profile section", "current_screen"},
    {"profile section", "flags"},
    {"profile section", "item_list"},
    {"resource item", "gesture_sequence"},
    {"resource item", "resource_layer"},
};

// Guards the names that data files may use: dropping, renaming or adding one shows up here as a
// difference from the list. A deliberate change needs the list edited at the place where the
// registration happens, not at the end of its kind.
TEST(RegistrationManifest, EngineRegistersExactlyTheManifestOnce)
{
    // The comparison below covers the whole log, so nothing else may have been registered before
    // this call.
    registerNames();
    // Vectors compare element by element, so the order counts as well as the content. Moving a
    // registration within startup fails this line even when the set of names stays the same.
    EXPECT_EQ(registrationLog(), kManifest);
    // Needed beside the comparison: a name registered twice and also listed twice would pass the
    // line above, but not this one.
    EXPECT_TRUE(repeatedRegistrations().empty());
}

// Relies on a log in which neither sprite as a base element nor no_op as an action is present yet.
// registerNames() registers both, so it must not have run earlier in the same process, or the
// first check for repeats would fail.
TEST(RegistrationManifest, NameRegisteredTwiceIsReportedOnce)
{
    // A factory that builds nothing. The test registers it and creates no elements, so its result
    // plays no part.
    auto create = [](const XmlElement*, SpriteContainer*, DocumentLoader*, void**) { return false; };
    ElementRegistry::registerElement("sprite", baseElementRegistry(), create, nullptr, true);
    // The same name in another registry is a different pair of kind and name, so it is no repeat.
    // The engine's own list relies on this: start_actions is both a base element and a layer
    // element.
    ElementRegistry::registerElement("sprite", layerElementRegistry(), create, nullptr, true);
    registerAction("no_op", [](const XmlElement*) -> Action* { return nullptr; });
    // So far there are three registrations and three different pairs.
    EXPECT_TRUE(repeatedRegistrations().empty());

    // With the one above, these two make three registrations of sprite as a base element.
    // Reporting on every extra call would list it twice; the expected answer has it once.
    ElementRegistry::registerElement("sprite", baseElementRegistry(), create, nullptr, true);
    ElementRegistry::registerElement("sprite", baseElementRegistry(), create, nullptr, true);
    // Actions go through their own registration function, yet their repeats must end up in the
    // same report.
    registerAction("no_op", [](const XmlElement*) -> Action* { return nullptr; });
    // The report names the kind, so it is clear which sprite is meant; the layer element was
    // registered once and is not in it. The order is that of the repeats, with sprite before
    // no_op, and not alphabetical by kind.
    EXPECT_EQ(repeatedRegistrations(),
              (std::vector<RegisteredName>{{"base element", "sprite"}, {"action", "no_op"}}));
}

} // namespace
} // namespace kesto
