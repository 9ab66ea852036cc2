#pragma once

#include "script/context.h"

namespace kesto {

class SpriteContainer;

// What Action::run answers.
enum ActionResult : int {
    kActionDone = 0,    // finished; the list goes on at once
    kActionJump = 1,    // jump to the label whose name is in the state slot
    kActionDetach = 2,  // keeps running on its own; the list goes on
    kActionSuspend = 3, // the list waits here until the next runs step
};

// One script step, created by name from a data element and kept by its list.
// An action keeps no per-run data of its own: what a run needs across ticks
// lives in the run's state slot.
class Action {
public:
    virtual ~Action() = default;
    virtual int run(Context* context, void** state) = 0;
    // Stops a waiting run from outside; releases whatever the slot holds.
    virtual void cancel(Context* context, void** state) = 0;
    // True when the waiting run uses an object of the container.
    virtual bool refersTo(Context* context, void** state, SpriteContainer* container);
};

} // namespace kesto
