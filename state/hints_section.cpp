/*
 * Counts hints and runs the action list registered for the current count. setUpdateList fills a
 * map keyed by count, updateDisplay looks the current number up in it, and a layer transition
 * empties it, so lists have to be set again afterwards.
 */
#include "state/hints_section.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "core/xml_writer.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

#include <utility>

namespace kesto::profileSections {

Hints::Hints()
{
    Event<EventLayerTransitionArgListType>::connect(this, &Hints::onLayerTransition, transitionConnection_);
}

Hints::~Hints()
{
    Event<EventLayerTransitionArgListType>::disconnect(transitionConnection_);
}

void Hints::read(const XmlElement* element)
{
    element->readUnsigned("number", number, 0);
    element->readUnsigned("max", max, 0);
}

void Hints::write(XmlWriter& writer)
{
    writer.writeUIntAttribute("number", number);
    writer.writeUIntAttribute("max", max);
}

void Hints::onLayerTransition(const EventLayerTransitionArgListType&)
{
    updateLists.clear();
}

void Hints::updateDisplay()
{
    auto list = updateLists.find(number);
    if (list == updateLists.end() || !list->second)
        return;
    // A copy: the list may replace its own entry while it runs.
    SharedPtr<ActionList> running = list->second;
    runActionList(Context{}, nullptr, nullptr, running, nullptr);
}

void Hints::setUpdateList(std::uint32_t count, SharedPtr<ActionList> list)
{
    updateLists[count] = std::move(list);
    if (count == number)
        updateDisplay();
}

bool Hints::useHint(bool update)
{
    if (number == 0)
        return false;
    // The count changes before the display is updated, since the list is looked up by the new
    // number: going from 3 to 2 runs the list for 2.
    --number;
    if (update)
        updateDisplay();
    return true;
}

bool Hints::addHint(bool update)
{
    // Also refuses when number was set above max.
    if (number >= max)
        return false;
    ++number;
    if (update)
        updateDisplay();
    return true;
}

} // namespace kesto::profileSections
