#pragma once

#include "core/shared_ptr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto {

class Action;

// An ordered list of actions read from one data element, with labels to jump
// to and an optional limit on its waiting runs. Never changes once built.
class ActionList {
public:
    // A list of exactly this one action.
    explicit ActionList(Action* action);
    ~ActionList();

    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    std::vector<Action*> actions;
    std::map<std::string, std::size_t> labels;
    std::uint32_t limit = 0;
};

SharedPtr<ActionList> makeSingleActionList(Action* action);

} // namespace kesto
