#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/context.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

struct EventLayerTransitionArgListType;

// Counts how many times in a row script reports the same event name and runs
// the list registered for that name and that count. Another name, or a
// break, ends the run and may run the broken list. Emptied at every layer
// transition.
class Combo {
public:
    struct Entry {
        // "any" stands for every name.
        std::set<std::string, std::less<>> names;
        // The entry fires when the current count equals it.
        std::uint32_t count = 0;
        SharedPtr<ActionList> list;
    };

    // The one registry, made on first use; it listens to layer transitions
    // from then on.
    static Combo& instance();

    Combo();
    ~Combo();
    Combo(const Combo&) = delete;
    Combo& operator=(const Combo&) = delete;

    // The names are written a|b|...; older entries of the same count give up
    // those names (all of them for "any"), and entries left without names or
    // with count 0 are deleted.
    void addCombo(const SharedPtr<ActionList>& list, std::string_view eventNames, std::uint32_t count);
    void comboEvent(const std::string& eventName, const Context& context);
    // Runs the broken list when a combo is running.
    void breakCombo(const Context& context);
    void setBrokenList(const SharedPtr<ActionList>& list);
    // Forgets everything without running a list.
    void reset();

    const std::vector<std::unique_ptr<Entry>>& entries() const { return entries_; }
    const std::string& currentEventName() const { return currentEventName_; }
    std::uint32_t currentCount() const { return currentCount_; }

private:
    void onLayerTransition(const EventLayerTransitionArgListType& args);
    // The entry of the current count for the current name, or the last "any"
    // entry of that count when none names it; null when neither exists.
    const Entry* firingEntry() const;

    int transitionConnection_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;
    SharedPtr<ActionList> brokenList_;
    std::string currentEventName_;
    std::uint32_t currentCount_ = 0;
};

} // namespace kesto
