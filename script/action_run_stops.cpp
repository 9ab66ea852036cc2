#include "core/event.h"
#include "core/startup_hooks.h"
#include "script/action.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

namespace kesto {
namespace {

void dropCallbackAndStop(ActionRun& run)
{
    run.callback = nullptr;
    stopListRun(run);
}

// Stops the runs that belong to a container being destroyed, or that wait on
// one of its objects. The action a stopped run waits at is cancelled too, so
// the state it keeps for the run is released.
void stopContainerRuns(ActionRuns& runs, SpriteContainer* container)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ActionRun* run = runs[i];
        // A waiting nested run is left to the action that holds it, which
        // refers to the container when the nested run does.
        if (!run || (run->kind == kNestedRun && !run->busy))
            continue;
        bool inContainer = run->context.container == container;
        if (run->kind == kDetachedRun) {
            if (run->action &&
                (inContainer || run->action->refersTo(&run->context, &run->state, container)))
                stopDetachedRun(*run);
            continue;
        }
        Action* waiting = run->waitingAction();
        if (waiting && (inContainer || waiting->refersTo(&run->context, &run->state, container)))
            dropCallbackAndStop(*run);
        else if (inContainer)
            run->callback = nullptr;
    }
}

void onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    stopContainerRuns(activeRuns(), args.container);
    stopContainerRuns(newRuns(), args.container);
}

void onLayerTransition(const EventLayerTransitionArgListType&)
{
    stopAllActionRuns();
}

} // namespace

void cancelActionRuns(ActionRuns& runs, void* owner, bool keepCallbacks)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ActionRun* run = runs[i];
        if (!run || run->owner != owner)
            continue;
        if (!keepCallbacks)
            run->callback = nullptr;
        if (run->kind == kDetachedRun)
            stopDetachedRun(*run);
        else
            stopListRun(*run);
    }
}

void cancelOwnerRuns(void* owner, bool keepCallbacks)
{
    cancelActionRuns(activeRuns(), owner, keepCallbacks);
    cancelActionRuns(newRuns(), owner, keepCallbacks);
}

bool ownerHasRuns(void* owner)
{
    for (ActionRuns* runs : {&activeRuns(), &newRuns()}) {
        for (ActionRun* run : *runs) {
            if (!run || run->owner != owner)
                continue;
            bool underWay = run->kind == kDetachedRun ? run->action != nullptr : !run->isPastEnd();
            if (underWay)
                return true;
        }
    }
    return false;
}

void connectActionRunHooks()
{
    connectForProcess<EventDestroyingLayerArgListType>(onDestroyingLayer);
    connectForProcess<EventLayerTransitionArgListType>(onLayerTransition);
}

} // namespace kesto
