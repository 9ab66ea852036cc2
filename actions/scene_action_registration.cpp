#include "actions/scene_action_registration.h"

#include "actions/background_actions.h"
#include "actions/character_actions.h"
#include "actions/cursor_actions.h"
#include "actions/gesture_actions.h"
#include "actions/layer_removal_actions.h"
#include "actions/layer_stack_actions.h"
#include "actions/loading_screen_actions.h"
#include "actions/screen_load_actions.h"
#include "actions/screen_sequence_actions.h"
#include "actions/set_screen.h"

namespace kesto {

// The action units of the scene and system actions register in this order,
// each in its place as it joins the engine: the screen changes, the loads of
// screens into the stack, the loading screen, the screen sequences, the
// layer stack's top and level layer, the removal of layers, the cursor and
// pointer actions, the background actions.
void registerSceneActions()
{
    registerSetScreenAction();
    registerScreenLoadActions();
    registerLoadingScreenActions();
    registerScreenSequenceActions();
    registerLayerStackActions();
    registerLayerRemovalActions();
    registerCursorActions();
    registerBackgroundActions();
    registerGestureActions();
    registerCharacterActions();
}

} // namespace kesto
