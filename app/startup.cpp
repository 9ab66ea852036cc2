/*
 * Fixes the order in which names are registered and event listeners connected. WinMain calls
 * registerNames first and connectStartupHooks second, before it looks for a running instance and
 * well before App::init. Neither returns anything: their effect lies in the registries and
 * listener lists that later code consults. WinMain disconnects the hooks again at its end, but
 * makes no matching call for the names.
 */
#include "app/startup.h"

#include "core/startup_hooks.h"

#include "actions/scene_action_registration.h"
#include "app/app.h"
#include "app/exit.h"
#include "app/system_settings.h"
#include "app/system_specs.h"
#include "app/window_config.h"
#include "core/random_stream.h"
#include "core/user_folders.h"
#include "games/card_registration.h"
#include "games/puzzle_registration.h"
#include "games/solve_item_registration.h"
#include "platform/audio/audio.h"
#include "particles/particle_registration.h"
#include "platform/render/renderer_settings.h"
#include "platform/render/temp_textures.h"
#include "platform/text/font_settings.h"
#include "scene/characters/actor_template.h"
#include "scene/characters/character.h"
#include "scene/containers/drawn_with_layer.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/scene_elements.h"
#include "scene/containers/sound_resource_elements.h"
#include "scene/filters/filter.h"
#include "scene/filters/item_transformer.h"
#include "scene/input/cursor_cache.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/input/pointer.h"
#include "scene/input/pointer_events.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/action_registration.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/delayed_actions.h"
#include "scene/sprites/advertisement.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "scene/sprites/sprite_kinds.h"
#include "screen_items/profile_display.h"
#include "screen_items/screen_item_registration.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "state/flags_section.h"
#include "state/inventory_item.h"
#include "state/level_record.h"
#include "state/state_registration.h"

namespace kesto {

// The order below is behaviour: ids are handed out as names register (the
// sprite kinds from 301, the gestures from 8), and readers of one element
// run in the order they registered.
void registerNames()
{
    registerSoundResources();
    registerActions();
    registerSceneElements();
    // The position of a name decides its number: a kind registered ahead of the present first one
    // would take 301 and move the others up.
    registerSpriteKinds();
    registerFilters();
    // Gesture ids depend on order in the same way, starting from 8.
    registerGestureRecognizers();
    registerSceneActions();
    registerGameStateNames();
    screenItems::registerProfileFields();
    registerPuzzleNames();
    registerSolveItemKinds();
    registerParticleNames();
    // A registration added after this call leaves the ids already handed out unchanged, while one
    // placed higher up can shift the later ids of the same numbering.
    screenItems::registerScreenItems();
}

// The listeners of one event run in the order their units connect here: the
// configuration section readers and writers, the shutdown clean-ups, and the
// layer-transition and destruction listeners all depend on it.
void connectStartupHooks()
{
    // saveConfig passes one XmlWriter to the save listeners in turn, so moving a unit that writes
    // a section also moves that section within config.kgc.
    connectRendererHooks();
    connectSystemSpecsHooks();
    connectUserFolderHooks();
    connectWindowHooks();
    connectGestureRecognizerHooks();
    connectFontHooks();
    ActionListRef::connectStartupHooks();
    ActionSetRef::connectStartupHooks();
    connectPointerEventHooks();
    RandomStream::connectStartupHooks();
    connectWatchedHooks();
    connectActionRunHooks();
    connectDelayedActionHooks();
    connectFlipbookCacheHooks();
    connectAudioHooks();
    connectItemTransformerHooks();
    connectCursorHooks();
    LayerStack::connectStartupHooks();
    connectLayerHooks();
    connectDrawWithLayerHooks();
    connectCharacterHooks();
    connectActorTemplateHooks();
    GameData::connectStartupHooks();
    App::connectStartupHooks();
    connectPointerHooks();
    connectTempTextureHooks();
    connectHitMaskHooks();
    connectFlagHooks();
    connectInventoryItemHooks();
    connectLevelHooks();
    SystemSettings::connectStartupHooks();
    connectCardGameHooks();
    connectAdvertisementHooks();
    // Also clears the quit flag, so that a second start in the same process can answer its own
    // exit event; with the flag still set, onExitEvent would return at once and post no quit
    // message.
    connectPlatformExit();
    connectParticleHooks();
    // Sound resources connect last here although their names register first; the two lists are
    // ordered independently, so one is no guide to the other.
    connectSoundResourceHooks();
}

} // namespace kesto
