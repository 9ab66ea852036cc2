/*
 * Builds action sets from XML and binds events to their lists in two ways. handleEvent checks the
 * entries in document order and runs the first fitting one at once, with elapsed time and count
 * supplied by the caller. start and startTracking instead copy an entry into a tracker record,
 * which carries the changing counts, so the set itself keeps no running state.
 */
#include "scene/input/action_set.h"

#include "core/bool_attribute.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "scene/input/action_set_tracker.h"
#include "scene/input/gesture_patterns.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <cstring>

namespace kesto {
namespace {

// The list a reference attribute names, resolved now in the context; empty
// when the attribute is empty or names nothing.
SharedPtr<ActionList> referencedList(const XmlElement* element, const char* attributeName, const Context* context)
{
    return ActionListRef(element->readText(attributeName), false).resolveUnlessEmpty(context ? *context : Context{});
}

// The flipbook sprite of the path in the context; null for an empty path, or
// one that finds nothing or another kind.
Sprite* progressBar(const std::string& path, const Context* context)
{
    if (path.empty())
        return nullptr;
    return ObjectRef(path, FlipbookSprite::registeredKindId()).resolveTyped(context ? *context : Context{});
}

} // namespace

ActionSet::Entry::Entry(const XmlElement* element, const Context* context)
{
    trueList = referencedList(element, "true_actions", context);
    falseList = referencedList(element, "false_actions", context);
    const XmlElement* trueChild = element->findChild("true");
    const XmlElement* falseChild = element->findChild("false");
    // A child replaces the list its attribute named. With only one of the two children present,
    // the other side keeps the list from its attribute.
    if (trueChild)
        trueList = makeActionList(trueChild, true);
    if (falseChild)
        falseList = makeActionList(falseChild, true);
    // With neither child, the element itself serves as the true list, and this too overrides
    // "true_actions".
    if (!trueChild && !falseChild && element->firstChild)
        trueList = makeActionList(element, true);

    std::string modes = element->readText("cursor_mode");
    // Splits at each bar: "a|b" gives "a" and "b". An empty attribute skips the loop and leaves
    // the set empty, which handleEvent matches with no mode but the tracker's fireEvent accepts in
    // every mode.
    for (std::size_t start = 0; !modes.empty();) {
        std::size_t bar = modes.find('|', start);
        cursorModes.insert(modes.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    name = element->readText("name");
    parseGesturePatternList(element->readText("gesture"), patterns);
    useCount = getBoolAttribute(element, "use_count", true);
    countProgressBar = element->readText("count_progress_bar");
    sizeProgressBar = element->readText("size_progress_bar");
    timeProgressBar = element->readText("time_progress_bar");
    element->readMilliseconds("duration", duration, 0);
    element->readUnsigned("count", count, 0xFFFFFFFFu);
    // Without "true_count", an entry with a count runs once and one without a count runs every
    // time: count 3 alone gives 1, no count gives -1.
    const char* runs = element->findAttribute("true_count");
    if (runs && std::strcmp(runs, "all") == 0)
        trueCount = -1;
    else if (runs)
        trueCount = static_cast<std::int32_t>(parseUnsigned32(runs));
    else
        trueCount = count == 0xFFFFFFFFu ? -1 : 1;
}

void ActionSet::Entry::startTracking(const Context* context, ActionSetTracker* tracker) const
{
    if (!tracker)
        return;
    TrackedEntry record;
    record.cursorModes = cursorModes;
    record.patterns = patterns;
    record.duration = duration;
    record.trueList = trueList;
    record.falseList = falseList;
    record.context = context ? *context : Context{};
    record.useRecordedEvents = useCount;
    // The bars are looked up at each start, while the lists were already resolved when the entry
    // was built.
    record.countBar = progressBar(countProgressBar, context);
    record.sizeBar = progressBar(sizeProgressBar, context);
    record.timeBar = progressBar(timeProgressBar, context);
    // The cast turns the all-bits-set count into -1, which the tracker treats as having no count
    // to reach.
    record.remaining = static_cast<std::int32_t>(count);
    record.count = static_cast<std::int32_t>(count);
    record.runsLeft = trueCount;
    record.runs = trueCount;
    tracker->addPending(record);
}

bool ActionSet::Entry::needsPointerEvent() const
{
    // A single pointer event pattern is enough. An entry without patterns gives false, so start
    // will track it if it is unnamed.
    for (const GesturePattern& pattern : patterns)
        if (pattern.id >= 0 && pattern.id <= kEventMissed)
            return true;
    return false;
}

SharedPtr<ActionSet> ActionSet::create(const XmlElement* element, const Context* context)
{
    SharedPtr<ActionSet> set(new ActionSet());
    if (!element)
        return set;
    // Document order is kept because handleEvent and findEntry both take the first entry that
    // fits.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        set->entries.push_back(std::make_unique<Entry>(child, context));
    return set;
}

bool ActionSet::handleEvent(const std::string& cursorModeName, const GesturePattern* event, const Context* context,
                            unsigned elapsed, unsigned count)
{
    if (!event)
        return false;
    Context at = context ? *context : Context{};
    for (const auto& entry : entries) {
        // An entry without a true list is passed over, so the event can still reach a later one.
        if (!entry->trueList || !patternsSatisfiedBy(entry->patterns, *event))
            continue;
        // Duration and count are minimums: an entry with duration 500 and count 2 refuses an
        // elapsed time of 400 or a count of 1. The all-bits-set count is tested apart, as it would
        // otherwise refuse nearly every count.
        if (entry->duration > elapsed || (entry->count != 0xFFFFFFFFu && entry->count > count))
            continue;
        if (!cursorModeMatches(entry->cursorModes, cursorModeName, at))
            continue;
        runActionList(at, nullptr, nullptr, entry->trueList, nullptr);
        return true;
    }
    return false;
}

const ActionSet::Entry* ActionSet::findEntry(std::string_view entryName) const
{
    for (const auto& entry : entries)
        if (entry->name == entryName)
            return entry.get();
    return nullptr;
}

void ActionSet::start(const Context* context, ActionSetTracker* tracker) const
{
    // The tracker appends entries in the order they start but updates them from the back, so
    // starting in reverse makes the set's entries complete in document order.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (!(*entry)->needsPointerEvent() && (*entry)->name.empty())
            (*entry)->startTracking(context, tracker);
}

} // namespace kesto
