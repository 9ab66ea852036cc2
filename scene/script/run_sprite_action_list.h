#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "script/latent_action.h"

#include <cstddef>

namespace kesto {
namespace actions {

// "run_sprite_action_list": runs a list as one step of a sprite's lock-step
// queue of latent actions. The list starts when the turn of "queue_sprite"
// comes, as a run of its own about the "context" object (the run's own
// context when that is empty), and the step completes when that run has
// ended.
class RunSpriteActionList : public LatentAction {
public:
    explicit RunSpriteActionList(const XmlElement* element);

    // States taken and not yet given back.
    static std::size_t stateCount();

    ObjectRef queueSprite;
    ObjectRef contextObject;
    ActionListRef actionList;

protected:
    State* createState(Context* context) override;
    // A list still running is stopped, without its callback.
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    // The container the list runs about.
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

} // namespace actions
} // namespace kesto
