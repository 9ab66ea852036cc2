#pragma once

#include "core/event_policy.h"

#include <functional>
#include <string>

namespace kesto {

class Sprite;

namespace screenItems {
template <class Entry>
class ValueTable;
}

// A named bool setting that checkboxes can show and change.
struct CheckboxValue {
    std::string name;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// Appends the value to the table; its id is the bit 1 shifted left by its
// index. The table holds 32 values: from the 33rd on nothing is stored and
// the answer is 0.
unsigned registerCheckboxValue(const std::string& name, std::function<bool()> get, std::function<void(bool)> set);
// The id of the value of that exact name; 0 when there is none.
unsigned findCheckboxValue(const std::string& name);
// The value with that id, or null.
const CheckboxValue* checkboxValueById(unsigned id);
// The ids of the names between the "|" of the text, OR-ed; 0 for an empty
// text, and names not in the table add nothing.
unsigned parseCheckboxValueList(const std::string& text);
// The table itself, for the checkboxes that read and set its values.
screenItems::ValueTable<CheckboxValue>& checkboxValues();

// Fired when a bool setting changed, so that checkboxes bound to it refresh.
struct EventUpdateCheckboxArgListType {
    using Policy = Dispatcher;
    unsigned id = 0;
};

// Fired by the scripts to toggle every checkbox that shows the sprite, as a
// click on it would.
struct EventToggleCheckboxArgListType {
    using Policy = Dispatcher;
    Sprite* sprite = nullptr;
};

} // namespace kesto
