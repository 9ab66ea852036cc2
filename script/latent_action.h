#pragma once

#include "core/shared_ptr.h"
#include "script/action.h"
#include "script/action_list.h"
#include "script/watched.h"

#include <cstdint>

namespace kesto {

class Sprite;
class SpriteContainer;
struct XmlElement;

// Flags of a latent action (bits of LatentAction::flags).
inline constexpr int kLatentNoWait = 1; // the list goes on while the action runs
inline constexpr int kLatentForce = 2;  // earlier unfinished actions of the sprite are skipped
inline constexpr int kLatentBlock = 4;  // the next action of the sprite waits until this one completes
inline constexpr int kLatentAlways = 8; // never skipped by a forced action

// The base of the actions that take time on a sprite. Every run takes a
// ticket in the sprite's lock-step queue (its StepTickets); tickets are
// served in order, so the latent actions of one sprite run one after the
// other in the order their runs reached them, whatever lists started them. The base decides when the subclass may start
// and step, whether the list waits, and runs the child lists "starting"
// (before the start), "complete" (after the completion), and "not_started" or
// "interrupted" (when a forced action skips this one before or after it
// started).
class LatentAction : public Action {
public:
    // The per-run record; each subclass extends it with its own data and
    // takes its records from a pool of its own.
    struct State {
        // Draws the next ticket of the sprite.
        State(SpriteContainer* targetContainer, Sprite* targetSprite);
        virtual ~State() = default;

        State(const State&) = delete;
        State& operator=(const State&) = delete;

        // The container the sprite was found in: the context of a step barrier.
        Watched<SpriteContainer> container;
        // Null once the sprite is destroyed; the run then ends.
        Watched<Sprite> sprite;
        std::uint32_t ticket;
        // 0 waiting for the turn, 1 running the skip list, 2 starting,
        // 3 stepping, 4 running the complete list.
        int phase = 0;
        // The slot of the child list this State waits in; null when none.
        void* nested = nullptr;
    };

    // Reads "wait", "force", "block" and "always", and the four child lists;
    // an element with children but none of the four makes all its children
    // the complete list.
    explicit LatentAction(const XmlElement* element);
    ~LatentAction() override;

    int run(Context* context, void** state) final;
    void cancel(Context* context, void** state) final;
    bool refersTo(Context* context, void** state, SpriteContainer* container) final;

    int flags = 0;
    SharedPtr<ActionList> notStartedList;
    SharedPtr<ActionList> startingList;
    SharedPtr<ActionList> interruptedList;
    SharedPtr<ActionList> completeList;

protected:
    // Resolves the target in the context; null when there is nothing to do.
    virtual State* createState(Context* context) = 0;
    // Gives the record back to the subclass's pool.
    virtual void freeState(State* state) = 0;
    // Called once, when the turn has come and the starting list is done;
    // true when the action is already complete.
    virtual bool start(Context* context, State* state) = 0;
    // Called on every later run until it answers true (complete).
    virtual bool step(Context* context, State* state) = 0;
    // Called once for every State, at its end or cancel, before freeState.
    virtual void finish(Context* context, State* state);
    // Whether the State uses, beyond its sprite, an object of the container.
    virtual bool refersToTarget(Context* context, State* state, SpriteContainer* container) = 0;

private:
    // Runs a child list into the State's nested slot; answers its result.
    int runChild(const SharedPtr<ActionList>& list, Context* context, State* state);
    // Ends the run: finish, the slot takes what the nested slot holds (a
    // label to jump to, or null), the State goes back.
    int end(Context* context, void** slot, State* state, int result);
    // The normal path from the turn on: starting list, start, steps, complete list.
    int proceed(Context* context, void** slot, State* state, int pending);
};

} // namespace kesto
