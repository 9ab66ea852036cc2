/*
 * Keeps one running count for the latest event name and, after each report, looks for one entry
 * that matches both name and count. A different name goes through breakCombo first, so the broken
 * list is started before the new name's own list. Lists start as top-level runs with no owner tag
 * and no callback.
 */
#include "script/combo.h"

#include "core/event.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

#include <algorithm>

namespace kesto {
namespace {

constexpr std::string_view kAnyName = "any";

void runComboList(const SharedPtr<ActionList>& list, const Context& context)
{
    // An entry may hold no list; it still matches and so hides an "any" entry. runActionList takes
    // the list by value, so the list stays alive even if the run empties the registry.
    if (list)
        runActionList(context, nullptr, nullptr, list, nullptr);
}

} // namespace

Combo& Combo::instance()
{
    // The registry disconnects at exit, so the listener table is made first
    // and outlives it.
    struct Holder {
        Holder() { Event<EventLayerTransitionArgListType>::listeners(); }
        Combo combo;
    };
    static Holder holder;
    return holder.combo;
}

Combo::Combo()
{
    Event<EventLayerTransitionArgListType>::connect(this, &Combo::onLayerTransition, transitionConnection_);
}

Combo::~Combo()
{
    Event<EventLayerTransitionArgListType>::disconnect(transitionConnection_);
}

void Combo::addCombo(const SharedPtr<ActionList>& list, std::string_view eventNames, std::uint32_t count)
{
    auto entry = std::make_unique<Entry>();
    // Splits at each bar: "a|b" gives a and b, and a text without a bar is one name.
    while (true) {
        std::size_t bar = eventNames.find('|');
        entry->names.emplace(eventNames.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        eventNames.remove_prefix(bar + 1);
    }
    entry->count = count;
    if (list)
        entry->list = list;

    const bool takesAll = entry->names.count(kAnyName) != 0;
    // Adding a|b for count 3 turns an older b|c for 3 into c alone; entries for other counts keep
    // their names.
    for (const std::unique_ptr<Entry>& old : entries_) {
        if (old->count != count)
            continue;
        if (takesAll) {
            // Zero marks the entry for the sweep below, as erasing here would upset the loop.
            old->count = 0;
            continue;
        }
        for (const std::string& name : entry->names)
            old->names.erase(name);
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& old) { return old->count == 0 || old->names.empty(); });
    entries_.push_back(std::move(entry));
}

const Combo::Entry* Combo::firingEntry() const
{
    const Entry* any = nullptr;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->count != currentCount_)
            continue;
        // "any" is only a fallback: the search goes on, so a later entry that names the event
        // still wins.
        if (entry->names.count(kAnyName))
            any = entry.get();
        else if (entry->names.count(currentEventName_))
            return entry.get();
    }
    return any;
}

void Combo::comboEvent(const std::string& eventName, const Context& context)
{
    if (eventName == currentEventName_) {
        ++currentCount_;
    } else {
        // Must come before the two assignments, since it clears name and count. Reports a, a, b
        // give counts 1, 2, then a break, then 1 for b.
        breakCombo(context);
        currentEventName_ = eventName;
        currentCount_ = 1;
    }
    if (const Entry* entry = firingEntry())
        runComboList(entry->list, context);
}

void Combo::breakCombo(const Context& context)
{
    // A count of 0 means no combo is running, so the very first event starts no broken list.
    if (currentCount_ != 0)
        runComboList(brokenList_, context);
    currentEventName_.clear();
    currentCount_ = 0;
}

void Combo::setBrokenList(const SharedPtr<ActionList>& list)
{
    if (list)
        brokenList_ = list;
    else
        brokenList_.reset();
}

void Combo::reset()
{
    entries_.clear();
    brokenList_.reset();
    currentEventName_.clear();
    currentCount_ = 0;
}

void Combo::onLayerTransition(const EventLayerTransitionArgListType&)
{
    reset();
}

} // namespace kesto
