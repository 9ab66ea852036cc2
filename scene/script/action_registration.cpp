#include "scene/script/action_registration.h"

#include "scene/script/combo_actions.h"
#include "scene/script/delayed_actions.h"
#include "scene/script/existence_conditions.h"
#include "scene/script/flow_actions.h"
#include "scene/script/global_handler_actions.h"
#include "scene/script/object_cache_actions.h"
#include "scene/script/play_stream.h"
#include "scene/script/sequence_actions.h"
#include "scene/script/solve_display_actions.h"

namespace kesto {

// The action units of the script engine register in this order, each in its
// place as it joins the engine: action sequences, flow actions, global
// handler actions, combos, object cache actions, solve display actions,
// stream playback, delayed and waiting actions, existence and identity
// conditions. The actions of the scene, game state, screen items, puzzles
// and particles register through their own subsystems' functions, which the
// engine calls after this one (core/startup_hooks.cpp).
void registerActions()
{
    registerSequenceActions();
    registerFlowActions();
    registerGlobalHandlerActions();
    registerComboActions();
    registerObjectCacheActions();
    registerSolveDisplayActions();
    registerStreamPlaybackActions();
    registerDelayedActions();
    registerExistenceConditions();
}

} // namespace kesto
