/*
 * Runs an action on a sprite over many ticks by re-entering run with the same State in the slot.
 * The first run creates the State, which draws a ticket from the sprite's StepTickets; later runs
 * answer pending until serving reaches that ticket, then go through the starting list, start, step
 * and the complete list, with phase marking where to resume. Runs on one sprite affect each other
 * only through those tickets: serving opens the next turn, and skipTo sends earlier tickets to a
 * skip list. A State leaves through end or cancel, and both call finish before freeState.
 */
#include "script/latent_action.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "script/action_runs.h"
#include "script/scene_queries.h"
#include "script/step_barrier.h"
#include "script/step_tickets.h"

namespace kesto {
namespace {

StepTickets& ticketsOf(Sprite* sprite)
{
    return sceneQueries().spriteTickets(sprite);
}

} // namespace

// The increment comes before the read: issued begins at 0 and serving at 1, so the first ticket of
// a sprite is 1 and its turn has already come.
LatentAction::State::State(SpriteContainer* targetContainer, Sprite* targetSprite)
    : container(targetContainer), sprite(targetSprite), ticket(++ticketsOf(targetSprite).issued)
{
}

LatentAction::LatentAction(const XmlElement* element)
{
    // The flag is the inverse of the attribute, so an element without "wait" lets its list go on.
    if (!getBoolAttribute(element, "wait", false))
        flags |= kLatentNoWait;
    if (getBoolAttribute(element, "force", false))
        flags |= kLatentForce;
    if (getBoolAttribute(element, "block", true))
        flags |= kLatentBlock;
    if (getBoolAttribute(element, "always", false))
        flags |= kLatentAlways;
    if (!element->firstChild)
        return;
    const struct {
        const char* name;
        SharedPtr<ActionList> LatentAction::*list;
    } children[] = {
        {"not_started", &LatentAction::notStartedList},
        {"starting", &LatentAction::startingList},
        {"interrupted", &LatentAction::interruptedList},
        {"complete", &LatentAction::completeList},
    };
    bool named = false;
    for (const auto& child : children) {
        if (const XmlElement* found = element->findChild(child.name)) {
            this->*child.list = makeActionList(found, true);
            named = true;
        }
    }
    // A single named list switches this shorthand off; loose children beside it then go into no
    // list.
    if (!named)
        completeList = makeActionList(element, true);
}

LatentAction::~LatentAction()
{
    completeList.reset();
    interruptedList.reset();
    startingList.reset();
    notStartedList.reset();
}

void LatentAction::finish(Context*, State*) {}

int LatentAction::run(Context* context, void** slot)
{
    int pending = kActionSuspend;
    auto* state = static_cast<State*>(*slot);
    if (!state) {
        state = createState(context);
        if (!state)
            return kActionDone;
        *slot = state;
        // Moving serving forward lets this run pass the turn check below in the same call. With
        // tickets 3 and 4 unfinished and this one 5, serving and skipTo both become 5; on their
        // next run 3 and 4 also pass the turn check, find skipTo above them and end through a skip
        // list.
        if (flags & kLatentForce) {
            StepTickets& tickets = ticketsOf(state->sprite);
            tickets.serving = state->ticket;
            tickets.skipTo = state->ticket;
        }
        // Only the run that creates the State can answer kActionDetach; later runs answer
        // kActionSuspend while they wait.
        if (flags & kLatentNoWait)
            pending = kActionDetach;
    }

    Sprite* sprite = state->sprite;
    if (!sprite) {
        // The sprite was destroyed on its own: there is nothing left to
        // change, and no list runs for it.
        if (state->nested) {
            cancelNestedActionList(&state->nested);
            state->nested = nullptr;
        }
        return end(context, slot, state, kActionDone);
    }
    const StepTickets& tickets = ticketsOf(sprite);
    // Tickets below serving pass as well: a non-blocking action has moved serving beyond itself
    // and must still be stepped.
    if (tickets.serving < state->ticket)
        return pending;

    if (state->nested) {
        int result = resumeNestedActionList(&state->nested);
        if (result == kActionSuspend)
            return pending;
        // Only a starting list that completed lets the action go on.
        if (state->phase != 2 || result != kActionDone)
            return end(context, slot, state, result);
    }

    // The comparison is strict because a forced action sets skipTo to its own ticket and must not
    // skip itself.
    if (!(flags & kLatentAlways) && tickets.skipTo > state->ticket) {
        // Skipped by a forced action: the list for an action that never
        // started, or for one that was under way.
        const SharedPtr<ActionList>& skipList = state->phase == 0 ? notStartedList : interruptedList;
        if (!skipList)
            return end(context, slot, state, kActionDone);
        int result = runNestedActionList(skipList, context, &state->nested);
        if (result == kActionSuspend) {
            state->phase = 1;
            return pending;
        }
        return end(context, slot, state, result);
    }
    return proceed(context, slot, state, pending);
}

int LatentAction::proceed(Context* context, void** slot, State* state, int pending)
{
    if (state->phase == 0) {
        state->phase = 2;
        // A non-blocking action opens the next turn before its own starting list, so the following
        // ticket can run beside it.
        if (!(flags & kLatentBlock))
            ++ticketsOf(state->sprite).serving;
        if (startingList) {
            int result = runNestedActionList(startingList, context, &state->nested);
            if (result == kActionSuspend)
                return pending;
            if (result != kActionDone)
                return end(context, slot, state, result);
        }
    }

    bool done;
    if (state->phase == 2) {
        // The phase moves on before the call, so start runs once and later runs go to step. When
        // start answers true, the completion below follows in the same run.
        state->phase = 3;
        done = start(context, state);
    } else {
        done = step(context, state);
    }
    if (!done)
        return pending;

    // The sprite is tested again because the watched pointer turns null if start or step destroyed
    // it.
    if ((flags & kLatentBlock) && state->sprite)
        ++ticketsOf(state->sprite).serving;
    state->phase = 4;
    if (!completeList)
        return end(context, slot, state, kActionDone);
    int result = runNestedActionList(completeList, context, &state->nested);
    if (result == kActionSuspend)
        return pending;
    return end(context, slot, state, result);
}

int LatentAction::end(Context* context, void** slot, State* state, int result)
{
    finish(context, state);
    *slot = state->nested;
    // The nested slot has to be copied out before this, since the State goes back to its pool
    // here.
    freeState(state);
    return result;
}

void LatentAction::cancel(Context* context, void** slot)
{
    auto* state = static_cast<State*>(*slot);
    if (!state)
        return;
    finish(context, state);
    if (state->nested)
        cancelNestedActionList(&state->nested);
    // What happens to the ticket depends on the queue. At its turn, serving moves on by one.
    // Before its turn, a barrier takes its place: with serving 2 and ticket 4, moving serving now
    // would let 3 in while 2 still runs, so the barrier waits for 4 and then passes it. A ticket
    // already behind serving needs nothing.
    if (Sprite* sprite = state->sprite) {
        StepTickets& tickets = ticketsOf(sprite);
        if (tickets.serving == state->ticket)
            ++tickets.serving;
        else if (tickets.serving < state->ticket)
            queueStepBarrier(state->container, sprite, state->ticket);
    }
    freeState(state);
    *slot = nullptr;
}

bool LatentAction::refersTo(Context* context, void** slot, SpriteContainer* container)
{
    auto* state = static_cast<State*>(*slot);
    if (!state)
        return false;
    if (state->sprite && sceneQueries().containsSprite(container, state->sprite))
        return true;
    if (state->nested && nestedRefersTo(&state->nested, container))
        return true;
    return refersToTarget(context, state, container);
}

} // namespace kesto
