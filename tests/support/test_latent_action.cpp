/*
 * Implements a latent action that counts down a set number of steps and logs each phase it goes
 * through, so tests can check the order of the calls. The countdown lives in a pooled state for
 * each run, while the tag, sprite and step count belong to the action.
 */
#include "tests/support/test_latent_action.h"

#include "core/xml_element.h"
#include "script/action_registry.h"
#include "script/record_pool.h"
#include "tests/support/test_actions.h"

namespace kesto::test {
namespace {

struct TestState : LatentAction::State {
    TestState(SpriteContainer* container, Sprite* target, int steps) : State(container, target), stepsLeft(steps) {}
    int stepsLeft;
};

RecordPool<TestState>& statePool()
{
    static RecordPool<TestState> pool;
    return pool;
}

// Returns a string of its own, so the result doesn't depend on the element's lifetime.
std::string attributeOr(const XmlElement* element, const char* name, const char* fallback)
{
    const char* value = element->findAttribute(name);
    return value ? value : fallback;
}

} // namespace

TestLatentAction::TestLatentAction(const XmlElement* element)
    : LatentAction(element), tag(attributeOr(element, "tag", "")), sprite(attributeOr(element, "sprite", ""))
{
    element->readInt("steps", steps, 0);
}

std::size_t TestLatentAction::statesHeld()
{
    // Zero here means every state taken has been given back.
    return statePool().takenCount();
}

LatentAction::State* TestLatentAction::createState(Context* context)
{
    SpriteContainer* container = nullptr;
    Sprite* target = sprite.resolve(*context, &container);
    // When no sprite is found, the result is null and nothing is taken from the pool.
    return target ? statePool().take(container, target, steps) : nullptr;
}

void TestLatentAction::freeState(State* state)
{
    statePool().give(static_cast<TestState*>(state));
}

bool TestLatentAction::start(Context*, State* state)
{
    markLog().push_back(tag + " start");
    // Zero steps or fewer gives true straight away, without needing a step.
    return static_cast<TestState*>(state)->stepsLeft <= 0;
}

bool TestLatentAction::step(Context*, State* state)
{
    markLog().push_back(tag + " step");
    // With steps at 2, start returns false, the first step leaves 1 and returns false, and the
    // second reaches 0 and returns true.
    return --static_cast<TestState*>(state)->stepsLeft <= 0;
}

void TestLatentAction::finish(Context*, State*)
{
    markLog().push_back(tag + " finish");
}

bool TestLatentAction::refersToTarget(Context*, State*, SpriteContainer*)
{
    // The answer is false even for the container held in the state.
    return false;
}

void registerTestLatentAction()
{
    registerAction("test_latent", [](const XmlElement* element) -> Action* { return new TestLatentAction(element); });
}

} // namespace kesto::test
