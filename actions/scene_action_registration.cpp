/*
 * Gathers the registration functions of the scene and system action units behind a single call.
 * Each unit's header is included for its function alone, and the units themselves bind their names
 * to the factories that build actions from XML elements. Control simply runs down the list once;
 * nothing is returned or checked here.
 */
#include "actions/scene_action_registration.h"

#include "actions/animation_actions.h"
#include "actions/attribute_actions.h"
#include "actions/audio_actions.h"
#include "actions/background_actions.h"
#include "actions/binding_actions.h"
#include "actions/character_actions.h"
#include "actions/cursor_actions.h"
#include "actions/display_effects.h"
#include "actions/fade_actions.h"
#include "actions/flipbook_actions.h"
#include "actions/gesture_actions.h"
#include "actions/layer_actions.h"
#include "actions/layer_removal_actions.h"
#include "actions/layer_stack_actions.h"
#include "actions/loading_screen_actions.h"
#include "actions/move_to.h"
#include "actions/object_actions.h"
#include "actions/screen_load_actions.h"
#include "actions/screen_sequence_actions.h"
#include "actions/set_screen.h"
#include "actions/sprite_conditions.h"
#include "actions/sprite_property_actions.h"
#include "actions/sprite_set_actions.h"
#include "actions/string_actions.h"
#include "actions/display_actions.h"
#include "actions/system_flag_actions.h"
#include "actions/control_actions.h"
#include "actions/clock_actions.h"
#include "actions/advertisement_actions.h"
#include "actions/system_actions.h"

namespace kesto {

// The action units of the scene and system actions register in the order
// they joined the engine: each name keeps its place in the registries.
void registerSceneActions()
{
    // The sequence of calls matters, not just the set of them: moving a line, or putting a new one
    // in the middle, shifts the place of the names registered after it.
    registerSetScreenAction();
    registerScreenLoadActions();
    registerLoadingScreenActions();
    registerScreenSequenceActions();
    registerLayerStackActions();
    registerLayerRemovalActions();
    registerSpritePropertyActions();
    registerSpriteConditions();
    registerCursorActions();
    registerBackgroundActions();
    registerDisplayEffectActions();
    registerAudioActions();
    registerGestureActions();
    registerCharacterActions();
    registerMoveToAction();
    registerFadeActions();
    registerAnimationActions();
    registerObjectActions();
    registerLayerActions();
    registerBindingActions();
    registerAttributeActions();
    registerSpriteSetActions();
    registerStringActions();
    registerFlipbookActions();
    registerDisplayActions();
    registerSystemFlagActions();
    registerControlActions();
    registerClockActions();
    registerAdvertisementActions();
    // A further unit belongs after this call, so that the names above keep their places. Its
    // header must be included as well, and leaving the call out leaves the unit's names
    // unregistered.
    registerSystemActions();
}

} // namespace kesto
