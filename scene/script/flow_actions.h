#pragma once

#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kesto {

class ActionList;
struct XmlElement;

// Actions that steer the list running them or start other lists.
namespace actions {

// "goto": jumps to the label its "label" names.
class Goto : public Action {
public:
    explicit Goto(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression label;
};

// "no_op": does nothing.
class NoOp : public Action {
public:
    int run(Context*, void**) override { return kActionDone; }
    void cancel(Context*, void**) override {}
};

// "exit_game": asks the program to exit, as a request the player did not
// make (so the exit-request list does not run instead).
class ExitGame : public Action {
public:
    int run(Context*, void**) override;
    void cancel(Context*, void**) override {}
};

// "suspend_exit_request": exit requests wait until the exit-request actions
// are set again.
class SuspendExitRequest : public Action {
public:
    int run(Context*, void**) override;
    void cancel(Context*, void**) override {}
};

// "run_action_list": runs the list its "action_list" names as part of its own
// run; the calling list waits while it waits.
class RunActionList : public Action {
public:
    explicit RunActionList(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

    ActionListRef actionList;
};

// "random_actions": runs the list of one of its child elements, drawn by the
// children's "weight" from the random stream its "generator" names. Unless
// "allow_repeat" is on, the choice taken last is left out of the next draw.
class RandomActions : public Action {
public:
    struct Choice {
        std::uint32_t weight = 0;
        SharedPtr<ActionList> list;
    };

    explicit RandomActions(const XmlElement* element);
    // Defined where ActionList is complete, so that no file that includes
    // this one deletes a list it only declares.
    ~RandomActions() override;
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    NameExpression generator;
    bool allowRepeat = false;
    std::vector<Choice> choices;
    // Shared by every run of the action; none at first.
    std::size_t previous = kNoChoice;

    static constexpr std::size_t kNoChoice = static_cast<std::size_t>(-1);
};

// "queue_action_list": starts the list its "action_list" names as runs of
// their own: about a layer, a sprite, one or every sprite of a sprite set
// (one after another with "sequential"), or about the run's own context (the
// empty one with "no_context"). With "wait" it waits until they all ended.
class QueueActionList : public Action {
public:
    explicit QueueActionList(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    ActionListRef actionList;
    LayerRef layer;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
    bool randomSprite = false;
    bool firstSprite = false;
    bool lastSprite = false;
    bool sequential = false;
    bool wait = false;
    bool noContext = false;
    NameExpression generator;
};

// "queue_bound_action_list": starts, for every sprite of a sprite set, the
// list its "action_list" names about that sprite (a list bound on it, for
// instance) as a run of its own.
class QueueBoundActionList : public Action {
public:
    explicit QueueBoundActionList(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ActionListRef actionList;
    SpriteSetRef spriteSet;
};

} // namespace actions

// Registers "exit_game", "goto", "no_op", "queue_action_list",
// "queue_bound_action_list", "random_actions", "run_action_list" and
// "suspend_exit_request".
void registerFlowActions();

} // namespace kesto
