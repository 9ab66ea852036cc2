#pragma once

#include "scene/script/layer_name_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions on named instances of action sequences. Each finds its
// sequence by "sequence" (layer:name, :name or name) and names the instance
// by "name"; a sequence or instance that is not there makes it do nothing.
namespace actions {

// "start_action_sequence": starts an instance, unless one of that name runs.
// "loop_count" N runs the steps N times; 0 (or none) leaves it to "loop",
// else to the sequence's own loop flag.
class StartActionSequence : public Action {
public:
    explicit StartActionSequence(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerNameRef sequence;
    NameExpression name;
    std::uint32_t loopCount = 0;
    bool loop = false;
    bool loopGiven = false;
};

// "stop_action_sequence": ends the instance; its stop list runs.
class StopActionSequence : public Action {
public:
    explicit StopActionSequence(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerNameRef sequence;
    NameExpression name;
};

// "advance_action_sequence": ends what the instance runs and moves it on to
// its next step.
class AdvanceActionSequence : public Action {
public:
    explicit AdvanceActionSequence(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerNameRef sequence;
    NameExpression name;
};

} // namespace actions

// Registers "advance_action_sequence", "start_action_sequence" and
// "stop_action_sequence".
void registerSequenceActions();

} // namespace kesto
