#pragma once

#include "script/conditional_action.h"

namespace kesto {

struct XmlElement;

namespace actions {

// What a condition on scene objects found: the test's answer, or that an
// object it names is not there.
enum class TestOutcome { False, True, Unresolved };

// A condition whose objects may be missing: then it runs neither branch and
// its list goes on, which is not the same as a false test.
class SceneCondition : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

    int run(Context* context, void** state) override;

protected:
    virtual TestOutcome evaluate(Context* context) = 0;
    bool test(Context* context) final;
};

// The outcome of a test whose objects were all found.
inline TestOutcome outcomeOf(bool holds)
{
    return holds ? TestOutcome::True : TestOutcome::False;
}

} // namespace actions
} // namespace kesto
