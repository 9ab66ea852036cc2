#pragma once

#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// The actions on the story flags of the active profile. The "flag" name is
// evaluated in the run's Context each time; without an active profile they
// change nothing.
namespace actions {

// "set_flag" and "clear_flag": the name joins or leaves the saved flags. A
// queued flag, or one of the system configuration, stays set.
class SetClearFlag : public Action {
public:
    SetClearFlag(const XmlElement* element, bool set);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression flag;
    bool set;
};

// "queue_flag": the name counts as set at once, but is saved only once the
// queue is committed.
class QueueFlag : public Action {
public:
    explicit QueueFlag(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression flag;
};

// "commit_flag_queue" moves every queued name to the saved flags;
// "clear_flag_queue" drops them.
class CommitClearFlagQueue : public Action {
public:
    CommitClearFlagQueue(const XmlElement* element, bool commit);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool commit;
};

// "if_flag": the true list while the flag is set (saved, queued or
// configured), else the false list.
class IfFlag : public ConditionalAction {
public:
    explicit IfFlag(const XmlElement* element);

    NameExpression flag;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the flag actions.
void registerFlagActions();

} // namespace kesto
