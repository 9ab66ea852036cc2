/*
 * Starts, stops and advances named instances of action sequences from script, and registers the
 * element names for it. The constructors parse the references once, while each run resolves the
 * sequence and evaluates the name again, so both follow the context of that run. The runs leave
 * the state slot alone and return kActionDone at once, so the calling list does not wait for the
 * instance.
 */
#include "scene/script/sequence_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/script/action_sequence.h"
#include "script/action_registry.h"

namespace kesto {
namespace actions {
namespace {

// The sequence of the reference in the context, kept alive while the call
// on it runs lists that might end its container.
template <class Call>
void callSequence(const LayerNameRef& sequence, const Context& context, Call call)
{
    // The pointer declared in the condition lives until the call returns. When no sequence is
    // found the call is skipped, and with it the evaluation of the instance name.
    if (SharedPtr<ActionSequence> found = sequence.resolveSequence(context))
        call(*found);
}

// Builds the reference by value so that the constructors can use it in their initializer lists.
LayerNameRef sequenceOf(const XmlElement* element)
{
    LayerNameRef sequence;
    sequence.parse(element->readText("sequence"));
    return sequence;
}

} // namespace

StartActionSequence::StartActionSequence(const XmlElement* element)
    : sequence(sequenceOf(element)), name(element->readText("name"))
{
    element->readUnsigned("loop_count", loopCount, 0);
    // Kept apart from the value, since loop="false" and a missing attribute both leave loop false,
    // yet only the missing one lets the sequence's own flag decide.
    loopGiven = element->findAttribute("loop") != nullptr;
    loop = getBoolAttribute(element, "loop", false);
}

int StartActionSequence::run(Context* context, void**)
{
    callSequence(sequence, *context, [&](ActionSequence& found) {
        found.startInstance(name.evaluate(*context), *context, loopCount, loopGiven, loop);
    });
    return kActionDone;
}

StopActionSequence::StopActionSequence(const XmlElement* element)
    : sequence(sequenceOf(element)), name(element->readText("name"))
{
}

int StopActionSequence::run(Context* context, void**)
{
    callSequence(sequence, *context, [&](ActionSequence& found) { found.stopByName(name.evaluate(*context)); });
    return kActionDone;
}

AdvanceActionSequence::AdvanceActionSequence(const XmlElement* element)
    : sequence(sequenceOf(element)), name(element->readText("name"))
{
}

int AdvanceActionSequence::run(Context* context, void**)
{
    callSequence(sequence, *context, [&](ActionSequence& found) { found.advanceByName(name.evaluate(*context)); });
    return kActionDone;
}

} // namespace actions

void registerSequenceActions()
{
    using namespace actions;
    registerAction("advance_action_sequence",
                   [](const XmlElement* element) -> Action* { return new AdvanceActionSequence(element); });
    registerAction("start_action_sequence",
                   [](const XmlElement* element) -> Action* { return new StartActionSequence(element); });
    registerAction("stop_action_sequence",
                   [](const XmlElement* element) -> Action* { return new StopActionSequence(element); });
}

} // namespace kesto
