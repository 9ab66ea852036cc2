#pragma once

#include "core/shared_ptr.h"
#include "scene/input/pointer_events.h"
#include "script/action_list.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class ActionSetTracker;
struct Context;
struct XmlElement;

// Binds pointer and gesture events to action lists. Simple pointer events are
// offered to the set and run the first entry that takes them; entries that
// need state (counts, durations, progress bars, a false list) are started
// into a tracker, which feeds them events. Containers keep their sets by
// name, and sets are shared through SharedPtr; a set never changes once built.
class ActionSet {
public:
    // One child element of the set's element.
    class Entry {
    public:
        // Lists named by "true_actions" and "false_actions" resolve in the
        // context; a "true" and a "false" child, or else the plain children,
        // give the lists written in place.
        Entry(const XmlElement* element, const Context* context);

        // Starts the entry in the tracker with its lists, its progress bars
        // resolved in the context, and its counts at their start.
        void startTracking(const Context* context, ActionSetTracker* tracker) const;
        // One of its patterns is a pointer event, or a name the event table
        // does not hold.
        bool needsPointerEvent() const;

        // Name expressions; "any" stands for every mode.
        std::set<std::string, std::less<>> cursorModes;
        std::string name;
        SharedPtr<ActionList> trueList;
        SharedPtr<ActionList> falseList;
        std::vector<GesturePattern> patterns;
        std::uint32_t duration = 0;
        // All bits set: any count.
        std::uint32_t count = 0xFFFFFFFFu;
        // -1: every time.
        std::int32_t trueCount = -1;
        bool useCount = true;
        // Object paths of flipbook sprites.
        std::string countProgressBar;
        std::string sizeProgressBar;
        std::string timeProgressBar;
    };

    // The set the element's children declare, in a new strong owner.
    static SharedPtr<ActionSet> create(const XmlElement* element, const Context* context);

    // Offers one event: the first entry that takes it starts its true list
    // at once, in a copy of the context. True when an entry ran. An entry
    // takes an event only in a cursor mode it names.
    bool handleEvent(const std::string& cursorModeName, const GesturePattern* event, const Context* context,
                     unsigned elapsed, unsigned count);
    // The first entry of exactly that name; null when none.
    const Entry* findEntry(std::string_view entryName) const;
    // Starts into the tracker every unnamed entry that needs no pointer event,
    // from the last to the first.
    void start(const Context* context, ActionSetTracker* tracker) const;

    std::vector<std::unique_ptr<Entry>> entries;
};

} // namespace kesto
