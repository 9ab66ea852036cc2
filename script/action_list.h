#pragma once

#include "core/shared_ptr.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kesto {

class Action;
struct XmlElement;

// Lists nest at most this deep, the outermost counting as the first: in a
// document, where each action that holds lists adds a level, and in a run,
// where each nested run does. Deeper than that, a list is built without its
// actions and is not run, so no depth of nesting in data can exhaust the stack.
inline constexpr int kMaxListNesting = 64;

// An ordered list of actions read from one data element, with labels to jump
// to and an optional limit on its waiting runs. It never changes once built,
// so positions stay valid; every run keeps its own position and state.
class ActionList {
public:
    // Builds the actions from the element's children; "label" children name
    // the action after them. With withStartEnd the labels "start" (the first
    // action) and "end" (past the last) are added over the document's own.
    // A list built inside kMaxListNesting others is left without actions.
    ActionList(const XmlElement* element, bool withStartEnd);
    // A list of exactly this one action, no labels, no limit.
    explicit ActionList(Action* action);
    ~ActionList();

    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    std::vector<Action*> actions;
    // Label name to position; a position of actions.size() is past the end.
    std::map<std::string, std::size_t, std::less<>> labels;
    // 0: no limit; else the number of waiting runs at which new top-level
    // runs are refused.
    std::uint32_t limit = 0;

private:
    void deleteActions();
};

SharedPtr<ActionList> makeActionList(const XmlElement* element, bool withStartEnd);
SharedPtr<ActionList> makeSingleActionList(Action* action);

} // namespace kesto
