#pragma once

#include "core/event_policy.h"
#include "script/context.h"

namespace kesto {

class Sprite;
class SpriteContainer;

// Asks every loaded combo match puzzle whether the context's sprite matches
// an open element of its shown combination; each writes 1 or 0 into the
// result, so the last one to answer decides.
struct EventAddComboMatchArgListType {
    using Policy = Dispatcher;
    int* result = nullptr;
    Context context;
};

// Tells every loaded combo match puzzle to show its current combination.
struct EventAdvanceComboMatchPuzzleArgListType {
    using Policy = Dispatcher;
    SpriteContainer* layer = nullptr;
};

// Turns every side match piece whose sprite this is; posted, so the pieces
// turn at the next tick.
struct EventRotateSideMatchArgListType {
    using Policy = Dispatcher;
    Sprite* sprite = nullptr;
};

} // namespace kesto
