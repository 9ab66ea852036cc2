#pragma once

#include "core/easing.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/latent_action.h"
#include "script/name_expression.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

struct XmlElement;

namespace actions {

// "move_to": moves "sprite" (the context's own when empty) over "duration"
// seconds to "target" (the context's own when empty), or to the attach point
// "attach_point" of the target's flipbook. With "cross_duration" the
// duration is the time to cross the container's whole width, and the move
// takes its share of it. The sprites of "sprite_set" (or "set") move by the
// same offset. A target or attach point that is not there ends the action
// without a move. In a character the character's speed sets the time.
class MoveTo : public LatentAction {
public:
    explicit MoveTo(const XmlElement* element);

    // States taken and not yet given back.
    static std::size_t stateCount();

    ObjectRef sprite;
    ObjectRef target;
    NameExpression attachPoint;
    std::uint32_t duration = 0;
    bool crossDuration = false;
    SpriteSetRef members;
    EasingFunction easing;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

} // namespace actions

// Registers "move_to".
void registerMoveToAction();

} // namespace kesto
