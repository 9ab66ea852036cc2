/*
 * Counts gesture events against tracked entries and runs their lists. New entries wait in pending_
 * until an update moves them to running_; fireEvent records each event in stats_, counts down the
 * matching entries and then updates, which runs the true lists of those satisfied. Lists can call
 * back into the tracker, so iterating_ marks a walk in progress: meanwhile running_ keeps its
 * size, resets are put off, and removals blank entries instead of erasing them.
 */
#include "scene/input/action_set_tracker.h"

#include "core/clock.h"
#include "core/float_convert.h"
#include "core/matches_wildcard.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/gesture_patterns.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/name_expression.h"

#include <algorithm>
#include <initializer_list>

namespace kesto {
namespace {

// A positive remaining is the number of events still needed and 0 means the count is met. Without
// a count, -1 waits for an event and -2 has seen one.
bool isSatisfied(const TrackedEntry& entry)
{
    return entry.remaining == 0 || entry.remaining == -2;
}

// Plays the bar's flipbook toward the page that shows the fraction; the page
// stays within the flipbook's pages whatever the fraction.
void showFraction(Sprite* bar, float fraction)
{
    FlipbookPlayer* player = bar ? bar->flipbookPlayer() : nullptr;
    if (!player || player->frameCount == 0)
        return;
    // Taking a little off the page count keeps a full fraction below it: 10 pages at 1.0 give
    // 9.9999. The clamp then holds the page within 0 to 9.
    double scaled = (static_cast<double>(player->frameCount) - 0.0001) * static_cast<double>(fraction);
    std::int64_t page = std::clamp<std::int64_t>(floatToInt(scaled), 0, player->frameCount - 1);
    player->playToPage(static_cast<std::uint32_t>(page), easeLinear, false, kPlayModePingpong);
}

// The share of a size requirement that the last event of its id reached, on
// one axis; 1 for an axis without a requirement.
float sizeShare(float reached, float required)
{
    // With 200 required, 50 reached gives 0.25. The result can exceed 1; showFraction clamps the
    // page.
    return required > 1.0f ? reached / required : 1.0f;
}

} // namespace

void ActionSetTracker::addPending(const TrackedEntry& entry)
{
    // Kept apart from running_ so that a list which starts entries does not grow the vector being
    // walked.
    pending_.push_back(entry);
}

bool ActionSetTracker::fireEvent(std::string_view modeName, int id, const float extent[2], int button, int n)
{
    // Recorded even when no running entry takes the event, so that entries started later can catch
    // up on it.
    GestureStats& recorded = stats_[id];
    recorded.count += n;
    recorded.modeCounts[std::string(modeName)] += n;
    recorded.lastWidth = extent[0];
    recorded.lastHeight = extent[1];

    bool handled = false;
    std::uint32_t now = globalTime();
    for (TrackedEntry& entry : running_) {
        // An entry whose count is met takes no further events until its count is restored.
        if (entry.remaining == 0 || !patternsMatchId(entry.patterns, id, button))
            continue;
        // An empty set accepts every mode here, so it must be tested first: cursorModeMatches
        // returns false for it.
        if (!entry.cursorModes.empty() && !cursorModeMatches(entry.cursorModes, modeName, entry.context))
            continue;
        // Matching the id and mode is enough to handle the event and start the timer, even if the
        // size test below then refuses to count it.
        handled = true;
        if (entry.startTime == 0)
            entry.startTime = now;
        // The extent is converted as a point would be: the entry's sizes are
        // in its container's space.
        KestoPoint size{extent[0], extent[1]};
        if (entry.context.container)
            size = entry.context.container->fromScreen(size);
        if (!patternsSatisfiedBy(entry.patterns, GesturePattern{id, size.x, size.y, button}))
            continue;
        if (entry.remaining < 0)
            entry.remaining = -2;
        else
            entry.remaining = entry.remaining < n ? 0 : entry.remaining - n;
    }
    // Lists run only now, after every entry has seen the event.
    update();
    return handled;
}

void ActionSetTracker::update()
{
    std::uint32_t now = globalTime();
    // Walks by index, which stays valid because nothing adds to or erases from running_ while
    // iterating_ is above zero.
    ++iterating_;
    for (std::size_t i = running_.size(); i-- > 0;)
        updateRunning(i, now);
    --iterating_;
    // A walk inside a list that an outer walk runs leaves the rest to it.
    if (iterating_ > 0)
        return;
    // A reset requested by a list happens once the walk is over. Pending entries are not started
    // in this round; they wait for the next update.
    if (resetRequested_) {
        resetRequested_ = false;
        reset(false);
        return;
    }
    startPending(now);
}

void ActionSetTracker::updateRunning(std::size_t index, std::uint32_t now)
{
    TrackedEntry& entry = running_[index];
    std::uint32_t elapsed = entry.startTime != 0 ? now - entry.startTime : 0;
    showProgress(entry, elapsed);
    // Completion needs a first event, the full duration since then, a run left and a satisfied
    // count, all at once.
    if (entry.startTime == 0 || elapsed < entry.duration || entry.runsLeft == 0 || !isSatisfied(entry))
        return;
    // The start time stays: an entry satisfied again completes again at the
    // next update.
    entry.remaining = entry.remaining == 0 ? entry.count : -1;
    // Set even when there is no true list; reset then leaves out the entry's false list.
    entry.fired = true;
    if (entry.runsLeft != -1)
        --entry.runsLeft;
    if (entry.trueList) {
        // The list and context are copied because the actions may cause this entry to be blanked
        // while they run.
        SharedPtr<ActionList> list = entry.trueList;
        Context context = entry.context;
        runActionList(context, nullptr, nullptr, std::move(list), nullptr);
    }
}

void ActionSetTracker::showProgress(const TrackedEntry& entry, std::uint32_t elapsed) const
{
    if (entry.countBar) {
        float fraction = 1.0f;
        // With 1 of 4 events remaining the bar shows 0.75. An entry that has met its count, or has
        // none, shows a full bar.
        if (entry.remaining > 0 && entry.count > 0)
            fraction = 1.0f - static_cast<float>(entry.remaining) / static_cast<float>(entry.count);
        showFraction(entry.countBar, fraction);
    }
    if (entry.sizeBar) {
        float fraction = 1.0f;
        // Only the first pattern drives the bar, and the axis further from its requirement
        // decides: shares of 0.5 and 0.9 show 0.5.
        if (!entry.patterns.empty()) {
            const GesturePattern& first = entry.patterns.front();
            auto recorded = stats_.find(first.id);
            float width = recorded != stats_.end() ? recorded->second.lastWidth : 0.0f;
            float height = recorded != stats_.end() ? recorded->second.lastHeight : 0.0f;
            fraction = std::min(sizeShare(width, first.width), sizeShare(height, first.height));
        }
        showFraction(entry.sizeBar, fraction);
    }
    if (entry.timeBar) {
        // A duration of 0 always takes the second branch, so there is no division by zero.
        float fraction = elapsed < entry.duration
                             ? static_cast<float>(elapsed) / static_cast<float>(entry.duration)
                             : 1.0f;
        showFraction(entry.timeBar, fraction);
    }
}

void ActionSetTracker::startPending(std::uint32_t now)
{
    for (TrackedEntry& entry : pending_)
        if (entry.useRecordedEvents)
            catchUp(entry, now);
    running_.insert(running_.end(), std::make_move_iterator(pending_.begin()),
                    std::make_move_iterator(pending_.end()));
    pending_.clear();
}

// Only modes the entry names can match, so an entry without cursor modes
// counts nothing that came before it.
void ActionSetTracker::catchUp(TrackedEntry& entry, std::uint32_t now) const
{
    for (const auto& [id, recorded] : stats_) {
        if (!patternsMatchId(entry.patterns, id, -1))
            continue;
        for (const auto& [mode, modeCount] : recorded.modeCounts) {
            if (entry.remaining == 0)
                return;
            if (modeCount == 0 || !cursorModeMatches(entry.cursorModes, mode, Context{}))
                continue;
            // The duration runs from now, not from when the recorded events happened.
            if (entry.startTime == 0)
                entry.startTime = now;
            if (!patternsSatisfiedBy(entry.patterns, GesturePattern{id, recorded.lastWidth, recorded.lastHeight, -1}))
                continue;
            // Counts add up across matching modes: with 5 remaining, a mode with 2 leaves 3 and
            // another with 3 brings it to 0.
            if (entry.count == -1)
                entry.remaining = -2;
            else if (modeCount >= entry.remaining)
                entry.remaining = 0;
            else
                entry.remaining -= modeCount;
        }
    }
}

void ActionSetTracker::endGesture(int id)
{
    GestureStats& recorded = stats_[id];
    if (recorded.count == 0)
        return;
    // Takes back the events recorded for this id. The sum is made in 64 bits and capped at the
    // entry's count: count 5 with 2 remaining and 10 undone returns to 5.
    std::int64_t undone = recorded.count;
    recorded.count = 0;
    recorded.modeCounts.clear();
    for (TrackedEntry& entry : running_) {
        if (!patternsMatchId(entry.patterns, id, -1))
            continue;
        if (entry.remaining == -2)
            entry.remaining = -1;
        else if (entry.remaining != -1)
            entry.remaining = static_cast<std::int32_t>(std::min<std::int64_t>(entry.count, entry.remaining + undone));
        // The next matching event starts the duration afresh.
        entry.startTime = 0;
    }
}

void ActionSetTracker::reset(bool alsoPending)
{
    if (iterating_ > 0) {
        resetRequested_ = true;
        return;
    }
    // Marks a walk, so that false lists calling back cannot erase entries or start a nested reset.
    ++iterating_;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        const TrackedEntry& entry = running_[i];
        if (entry.fired || !entry.falseList)
            continue;
        SharedPtr<ActionList> list = entry.falseList;
        Context context = entry.context;
        runActionList(context, nullptr, nullptr, std::move(list), nullptr);
    }
    --iterating_;
    // A reset asked for by a false list is this one.
    resetRequested_ = false;
    running_.clear();
    stats_.clear();
    if (alsoPending)
        pending_.clear();
}

void ActionSetTracker::clear()
{
    if (iterating_ > 0) {
        // Blanking keeps the vector's size, so the walk under way can go on with its indexes.
        for (TrackedEntry& entry : running_)
            entry = TrackedEntry{};
    } else {
        running_.clear();
    }
    pending_.clear();
}

void ActionSetTracker::restart()
{
    // Running entries go back to their starting counts without running any list. With the
    // statistics gone too, entries still pending have no earlier events to catch up on.
    stats_.clear();
    for (TrackedEntry& entry : running_) {
        entry.startTime = 0;
        entry.remaining = entry.count;
        entry.runsLeft = entry.runs;
        entry.fired = false;
    }
}

// Pending entries too: they show their bars once they run.
void ActionSetTracker::forgetSprite(const Sprite* sprite)
{
    // Without this, the next update would still try to show progress on the forgotten sprite.
    for (std::vector<TrackedEntry>* entries : {&running_, &pending_}) {
        for (TrackedEntry& entry : *entries) {
            if (entry.countBar == sprite)
                entry.countBar = nullptr;
            if (entry.sizeBar == sprite)
                entry.sizeBar = nullptr;
            if (entry.timeBar == sprite)
                entry.timeBar = nullptr;
        }
    }
}

void ActionSetTracker::dropEntriesAbout(const Sprite* sprite, const SpriteContainer* container)
{
    auto about = [sprite, container](const TrackedEntry& entry) {
        // A null argument matches nothing, rather than every entry whose context lacks a sprite or
        // container.
        return (sprite && entry.context.sprite == sprite) || (container && entry.context.container == container);
    };
    std::erase_if(pending_, about);
    if (iterating_ == 0) {
        std::erase_if(running_, about);
        return;
    }
    for (TrackedEntry& entry : running_)
        if (about(entry))
            entry = TrackedEntry{};
}

bool cursorModeMatches(const std::set<std::string, std::less<>>& cursorModes, std::string_view modeName,
                       const Context& context)
{
    for (const std::string& mode : cursorModes) {
        // Evaluated at each call, so the mode follows the context. "any" is tested on the result,
        // which lets an expression produce it.
        std::string expanded = NameExpression(mode).evaluate(context);
        if (expanded == "any" || matchesWildcard(expanded, modeName))
            return true;
    }
    return false;
}

} // namespace kesto
