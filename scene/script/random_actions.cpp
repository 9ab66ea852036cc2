/*
 * Picks one of several child action lists by a weighted random draw and runs it nested in the
 * caller's slot. The draw is made only while the slot is empty; a filled slot means a list picked
 * earlier is still under way, so run resumes it and cancel stops it.
 */
#include "core/bool_attribute.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "scene/script/flow_actions.h"
#include "script/action_list.h"
#include "script/action_runs.h"

namespace kesto::actions {

RandomActions::RandomActions(const XmlElement* element)
    : generator(element->readText("generator")), allowRepeat(getBoolAttribute(element, "allow_repeat", false))
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        Choice choice;
        child->readUnsigned("weight", choice.weight, 0);
        choice.list = makeActionList(child, false);
        choices.push_back(std::move(choice));
    }
}

RandomActions::~RandomActions() = default;

int RandomActions::run(Context* context, void** state)
{
    if (*state)
        return resumeNestedActionList(state);
    // Summed wide, so that large weights cannot wrap the total round to a
    // number that no choice reaches.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (i != previous)
            total += choices[i].weight;
    // This also keeps the modulo below from dividing by zero.
    if (total == 0)
        return kActionDone;
    RandomStream* stream = RandomStream::get(generator.evaluate(*context));
    stream->step();
    std::uint64_t drawn = stream->state() % total;
    std::size_t taken = kNoChoice;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i == previous)
            continue;
        // With weights 2, 3, 5 and previous at 1, total is 7. A drawn 4 is not below 2, so 2 is
        // subtracted, index 1 is skipped, and 5 > 2 takes index 2. A weight of 0 is never taken.
        if (choices[i].weight > drawn) {
            taken = i;
            break;
        }
        drawn -= choices[i].weight;
    }
    if (!allowRepeat)
        previous = taken;
    return runNestedActionList(choices[taken].list, context, state);
}

void RandomActions::cancel(Context*, void** state)
{
    if (*state)
        cancelNestedActionList(state);
}

} // namespace kesto::actions
