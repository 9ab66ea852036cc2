#include "core/startup_hooks.h"

#include "actions/scene_action_registration.h"
#include "core/app.h"
#include "core/random_stream.h"
#include "core/system_settings.h"
#include "core/user_folders.h"
#include "platform/exit.h"
#include "platform/render/renderer_settings.h"
#include "platform/system_specs.h"
#include "platform/text/font_settings.h"
#include "platform/window_config.h"
#include "scene/actor_template.h"
#include "scene/advertisement.h"
#include "scene/character.h"
#include "scene/cursor_cache.h"
#include "scene/drawn_with_layer.h"
#include "scene/filter.h"
#include "scene/flipbook_cache.h"
#include "scene/game_data.h"
#include "scene/gesture_recognizers.h"
#include "scene/sprite_kinds.h"
#include "scene/hit_masks.h"
#include "scene/item_transformer.h"
#include "scene/layer.h"
#include "scene/layer_stack.h"
#include "scene/pointer.h"
#include "scene/pointer_events.h"
#include "scene/scene_elements.h"
#include "scene/sprite_kind_registry.h"
#include "scene/temp_textures.h"
#include "scene/watched.h"
#include "script/action_list_ref.h"
#include "script/action_registration.h"
#include "script/action_runs.h"
#include "script/action_set_ref.h"
#include "script/delayed_actions.h"
#include "state/flags_section.h"
#include "state/state_registration.h"

#include <utility>
#include <vector>

namespace kesto {
namespace {

std::vector<std::pair<void (*)(int), int>>& connections()
{
    static std::vector<std::pair<void (*)(int), int>> list;
    return list;
}

} // namespace

void detail::rememberStartupConnection(void (*disconnect)(int), int id)
{
    connections().emplace_back(disconnect, id);
}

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

void disconnectStartupHooks()
{
    auto& list = connections();
    while (!list.empty()) {
        auto [disconnect, id] = list.back();
        list.pop_back();
        disconnect(id);
    }
}

} // namespace kesto
