#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "script/latent_action.h"
#include "script/name_expression.h"

#include <cstddef>

namespace kesto {

struct XmlElement;

namespace actions {

// "transform_item": the transformer carried by "sprite" (the context's own
// when empty) processes "item" (the context's own when empty) by its first
// matching rule: after the rule's time on the default clock (whatever the
// sprite's own clock does) the rule's output is applied to the item, whole
// numbers only with "force_int" (on when absent), and a destructive rule
// clears the attribute it looked at. Meanwhile "progress_attribute" on the
// carrier shows the share of the time gone by, kept strictly between 0 and
// 1, and becomes 0 at the end. "start_actions" and "end_actions" start as
// runs of their own. Without a transformer or a matching rule the action
// is complete at once and starts nothing.
class TransformItem : public LatentAction {
public:
    explicit TransformItem(const XmlElement* element);
    static std::size_t stateCount();

    ObjectRef sprite;
    ObjectRef item;
    ActionListRef startActions;
    ActionListRef endActions;
    NameExpression progressAttribute;
    bool forceInteger = true;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

} // namespace actions
} // namespace kesto
