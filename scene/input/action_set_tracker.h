#pragma once

#include "core/shared_ptr.h"
#include "scene/input/pointer_events.h"
#include "script/action_list.h"
#include "script/context.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;

// The running record of one action-set entry that needs state: counts to
// reach, a duration to wait, progress bars, and a false list for when it is
// abandoned.
struct TrackedEntry {
    // Name expressions; "any" matches every mode. Empty: no restriction on
    // fired events.
    std::set<std::string, std::less<>> cursorModes;
    std::vector<GesturePattern> patterns;
    std::uint32_t duration = 0;
    SharedPtr<ActionList> trueList;
    // Runs when a reset abandons the entry before it ever completed.
    SharedPtr<ActionList> falseList;
    Context context;
    // Whether the entry counts the events the tracker recorded before it
    // started.
    bool useRecordedEvents = true;
    // Flipbook sprites showing the progress; null when none.
    Sprite* countBar = nullptr;
    Sprite* sizeBar = nullptr;
    Sprite* timeBar = nullptr;
    // The global time of the first matching event; 0 not started.
    std::uint32_t startTime = 0;
    // Events still needed: -1 no count, -2 no count and an event matched, 0
    // reached.
    std::int32_t remaining = -1;
    // -1: none.
    std::int32_t count = -1;
    // True-list runs still allowed; -1 unlimited.
    std::int32_t runsLeft = -1;
    std::int32_t runs = -1;
    // The true list ran since the last restart.
    bool fired = false;
};

// What one event id fired into a tracker since its last reset or restart.
struct GestureStats {
    std::int32_t count = 0;
    std::map<std::string, std::int32_t, std::less<>> modeCounts;
    float lastWidth = 0.0f;
    float lastHeight = 0.0f;
};

// The entries of action sets that take events over time, for one pointer and
// action set (and one for the global pointer action set). Entries started
// since the last update wait as pending and take events from the next one on.
// Lists the tracker runs may reset or clear it: a reset asked for during a
// walk of the entries waits for the end of the walk, and a clear blanks the
// entries in place.
class ActionSetTracker {
public:
    void addPending(const TrackedEntry& entry);
    // Records the event (counted n times) and offers it to the running
    // entries, then updates; true when a running entry took it. An event
    // with n 0 makes no progress but still starts the entries it matches.
    bool fireEvent(std::string_view modeName, int id, const float extent[2], int button, int n);
    // Progress bars and completions, then the pending entries start.
    void update();
    // Undoes the progress that the events of a continuous gesture made.
    void endGesture(int id);
    // Abandons every running entry (false lists of those that never
    // completed) and forgets the events; optionally drops the pending ones.
    void reset(bool alsoPending);
    // Drops every entry without running anything; the events stay recorded.
    void clear();
    // Keeps the running entries but puts them back to their start.
    void restart();
    // Forgets the sprite as a progress bar.
    void forgetSprite(const Sprite* sprite);
    // Drops the entries whose context is the sprite or the container, which
    // are going away.
    void dropEntriesAbout(const Sprite* sprite, const SpriteContainer* container);

    const std::vector<TrackedEntry>& runningEntries() const { return running_; }
    const std::vector<TrackedEntry>& pendingEntries() const { return pending_; }
    const std::map<int, GestureStats>& stats() const { return stats_; }

private:
    void updateRunning(std::size_t index, std::uint32_t now);
    void showProgress(const TrackedEntry& entry, std::uint32_t elapsed) const;
    void startPending(std::uint32_t now);
    void catchUp(TrackedEntry& entry, std::uint32_t now) const;

    std::vector<TrackedEntry> running_;
    std::vector<TrackedEntry> pending_;
    std::map<int, GestureStats> stats_;
    // Depth of the walks under way: lists run during a walk can fire into
    // the tracker again.
    int iterating_ = 0;
    bool resetRequested_ = false;
};

// Whether some cursor mode, expanded as a name expression in the context, is
// "any" or matches the mode name as a wildcard pattern; false for no modes.
bool cursorModeMatches(const std::set<std::string, std::less<>>& cursorModes, std::string_view modeName,
                       const Context& context);

} // namespace kesto
