/*
 * Runs an action list as one step of a sprite's latent queue. A pooled ListState carries the list,
 * its watched context and its status from createState to freeState. start launches the run with
 * that state as its owner, the end of the run sets kListEnded, and step only polls for it.
 */
#include "scene/script/run_sprite_action_list.h"

#include "core/xml_element.h"
#include "script/action_runs.h"
#include "script/record_pool.h"

#include <string>
#include <utility>

namespace kesto::actions {
namespace {

enum ListStatus { kListNotStarted = 0, kListRunning = 1, kListEnded = 2 };

struct ListState : LatentAction::State {
    ListState(SpriteContainer* queueContainer, Sprite* queue, const Context& listContext, SharedPtr<ActionList> runList)
        : State(queueContainer, queue), context(listContext), list(std::move(runList))
    {
    }

    WatchedContext context;
    // Shared, so the list outlives its removal elsewhere for as long as this state holds it.
    SharedPtr<ActionList> list;
    int status = kListNotStarted;
};

RecordPool<ListState>& statePool()
{
    static RecordPool<ListState> pool;
    return pool;
}

} // namespace

RunSpriteActionList::RunSpriteActionList(const XmlElement* element)
    : LatentAction(element), queueSprite(element->readText("queue_sprite")),
      contextObject(element->readText("context")), actionList(element->readText("action_list"), false)
{
}

std::size_t RunSpriteActionList::stateCount()
{
    return statePool().takenCount();
}

LatentAction::State* RunSpriteActionList::createState(Context* context)
{
    // Sprite, list and context are all resolved here, when the state is made, and not when the
    // sprite's turn comes. Without a sprite or a list there is no state to queue.
    SpriteContainer* container = nullptr;
    Sprite* sprite = queueSprite.resolve(*context, &container);
    if (!sprite)
        return nullptr;
    const SharedPtr<ActionList>& list = actionList.resolveUnlessEmpty(*context);
    if (!list)
        return nullptr;
    return statePool().take(container, sprite, contextForObject(contextObject, *context), list);
}

void RunSpriteActionList::freeState(State* state)
{
    auto* own = static_cast<ListState*>(state);
    // The run's callback writes through the state pointer, so a run still going must be cancelled
    // before the record returns to the pool.
    if (own->status == kListRunning)
        cancelOwnerRuns(own, false);
    statePool().give(own);
}

bool RunSpriteActionList::start(Context*, State* state)
{
    auto* own = static_cast<ListState*>(state);
    // The objects the list was to run about are gone: there is nothing to run.
    if (own->context.lost()) {
        own->status = kListEnded;
        return true;
    }
    // Set before the call, because the list may end inside it; setting it afterwards would
    // overwrite kListEnded and step would wait for good.
    own->status = kListRunning;
    bool ended = runActionList(own->context.get(), own, nullptr, own->list,
                               [own](const SharedPtr<ActionList>&, Context, void*) { own->status = kListEnded; });
    if (ended)
        own->status = kListEnded;
    return ended;
}

bool RunSpriteActionList::step(Context*, State* state)
{
    return static_cast<ListState*>(state)->status == kListEnded;
}

bool RunSpriteActionList::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return static_cast<ListState*>(state)->context.container == container;
}

} // namespace kesto::actions
