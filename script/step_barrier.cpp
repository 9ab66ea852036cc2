/*
 * Keeps a sprite's ticket queue moving when an action is cancelled before its turn.
 * queueStepBarrier starts a run whose pooled record holds the ticket; the run suspends until
 * serving reaches it, moves serving on by one and gives the record back. While all runs are being
 * stopped, the ticket is passed directly instead.
 */
#include "script/step_barrier.h"

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "script/record_pool.h"
#include "script/scene_queries.h"
#include "script/step_tickets.h"
#include "script/watched.h"

namespace kesto {
namespace {

struct BarrierRecord {
    std::uint32_t ticket = 0;
    // A barrier whose sprite is destroyed has nothing left to pass.
    Watched<Sprite> sprite;
};

RecordPool<BarrierRecord>& barrierPool()
{
    static RecordPool<BarrierRecord> pool;
    return pool;
}

// The one list every barrier runs; built on first use, released at exit.
const SharedPtr<ActionList>& barrierList()
{
    // One action object can serve all barriers because the data of each run lives in its record.
    static const SharedPtr<ActionList> list = makeSingleActionList(new StepBarrierAction);
    return list;
}

// Moves serving beyond the ticket when it has not passed it yet.
void passTicketNow(Sprite* sprite, std::uint32_t ticket)
{
    if (!sprite)
        return;
    StepTickets& tickets = sceneQueries().spriteTickets(sprite);
    // Earlier tickets are passed over too: serving 2 with ticket 5 becomes 6. A later call for
    // ticket 3 then changes nothing, so serving never moves back here.
    if (tickets.serving <= ticket)
        tickets.serving = ticket + 1;
}

} // namespace

int StepBarrierAction::run(Context*, void** state)
{
    auto* barrier = static_cast<BarrierRecord*>(*state);
    if (Sprite* sprite = barrier->sprite) {
        StepTickets& tickets = sceneQueries().spriteTickets(sprite);
        if (tickets.serving < barrier->ticket)
            return kActionSuspend;
        // A forced action may have moved serving beyond this ticket; another increment would then
        // open a later turn too early.
        if (tickets.serving == barrier->ticket)
            ++tickets.serving;
    }
    barrierPool().give(barrier);
    *state = nullptr;
    return kActionDone;
}

void StepBarrierAction::cancel(Context*, void** state)
{
    auto* barrier = static_cast<BarrierRecord*>(*state);
    if (!barrier)
        return;
    if (isStoppingAllRuns())
        passTicketNow(barrier->sprite, barrier->ticket);
    barrierPool().give(barrier);
    *state = nullptr;
}

void queueStepBarrier(SpriteContainer* container, Sprite* sprite, std::uint32_t ticket)
{
    if (isStoppingAllRuns()) {
        passTicketNow(sprite, ticket);
        return;
    }
    BarrierRecord* barrier = barrierPool().take();
    barrier->ticket = ticket;
    barrier->sprite = sprite;
    // The record is handed over as the run's state, as run uses the slot without creating one.
    runActionList(Context{container, sprite}, nullptr, barrier, barrierList(), nullptr);
}

std::size_t stepBarrierRecordCount()
{
    return barrierPool().takenCount();
}

} // namespace kesto
