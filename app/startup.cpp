#include "app/startup.h"

#include "core/startup_hooks.h"

#include "actions/scene_action_registration.h"
#include "app/app.h"
#include "core/random_stream.h"
#include "app/system_settings.h"
#include "core/user_folders.h"
#include "app/exit.h"
#include "platform/render/renderer_settings.h"
#include "app/system_specs.h"
#include "platform/text/font_settings.h"
#include "app/window_config.h"
#include "scene/characters/actor_template.h"
#include "scene/sprites/advertisement.h"
#include "scene/characters/character.h"
#include "scene/input/cursor_cache.h"
#include "scene/containers/drawn_with_layer.h"
#include "scene/filters/filter.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/containers/game_data.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/sprites/sprite_kinds.h"
#include "scene/sprites/hit_masks.h"
#include "scene/filters/item_transformer.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/pointer.h"
#include "scene/input/pointer_events.h"
#include "scene/containers/scene_elements.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "platform/render/temp_textures.h"
#include "script/watched.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/action_registration.h"
#include "games/puzzle_registration.h"
#include "particles/particle_registration.h"
#include "script/action_runs.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/delayed_actions.h"
#include "state/flags_section.h"
#include "state/state_registration.h"

namespace kesto {
// Subsystems register in this order: core element types, script actions,
// scene element types, sprite kinds, filters and gesture recognisers, scene
// and system actions, game state, screen items, puzzles and cards, particles,
// platform. The sprite kinds take their ids (301 upward) in the order
// "background", "button", "flipbook", "marker", "region", "static",
// "string"; the gestures theirs (8 upward) in the recognisers' order.
void registerNames()
{
    registerActions();
    registerSceneElements();
    registerSpriteKinds();
    registerFilters();
    registerGestureRecognizers();
    registerSceneActions();
    registerGameStateNames();
    registerPuzzleNames();
    registerParticleNames();
}

// Units connect in this order. It is the one order in which every event's
// start-up listeners run as the engine defines them: the configuration section
// readers, the config writers, the shutdown clean-ups and the layer-transition
// and destruction listeners. Units of later subsystems take their place in it:
//   renderer settings, system specification, file loader (user folders),
//   window, gesture recognisers, fonts, action-list and action-set references,
//   pointer events, random streams, watched scene objects, action runs,
//   delayed actions, flipbook cache, audio,
//   particles, item transformers, cursors, layer stack (its lists, then the
//   screen changes), drawn-with-layer list, characters, actor templates,
//   game data, application loop,
//   pointers, drawing helpers, hit masks, game state (the flags of the
//   system configuration first), system settings,
//   card game, advertisements, platform exit.
void connectStartupHooks()
{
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
    SystemSettings::connectStartupHooks();
    connectAdvertisementHooks();
    connectPlatformExit();
}

} // namespace kesto
