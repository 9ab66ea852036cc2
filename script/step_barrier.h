#pragma once

#include "script/action.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

class Sprite;
class SpriteContainer;

// Passes over the ticket of a latent action that was stopped before its turn
// came: it waits for that ticket in the sprite's lock-step queue and then
// lets the next one through. Internal; registered under no name. Its state
// slot holds a barrier record of its own pool.
class StepBarrierAction : public Action {
public:
    int run(Context* context, void** state) override;
    // Gives the record back. When every run is being stopped the ticket is
    // passed at once, as the barrier will not run again.
    void cancel(Context* context, void** state) override;
};

// Starts a top-level run of the one-barrier list about the container and the
// sprite, which passes the ticket when its turn comes. While every run is
// being stopped (a layer transition, the exit) it would be dropped with the
// others, so the ticket is passed at once instead: the sprite's serving
// counter moves beyond it.
void queueStepBarrier(SpriteContainer* container, Sprite* sprite, std::uint32_t ticket);

// Barrier records taken and not yet given back.
std::size_t stepBarrierRecordCount();

} // namespace kesto
