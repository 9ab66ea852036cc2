#pragma once

#include "core/event_policy.h"

#include <functional>
#include <string>

namespace kesto {

namespace screenItems {
template <class Entry>
class ValueTable;
}

// A named float setting between 0 and 1 that sliders can show and change.
struct SliderValue {
    std::string name;
    std::function<float()> get;
    std::function<void(float)> set;
};

// Appends the value to the table; its id is the bit 1 shifted left by its
// index. The table holds 32 values: from the 33rd on nothing is stored and
// the answer is 0.
unsigned registerSliderValue(const std::string& name, std::function<float()> get, std::function<void(float)> set);
// The id of the value of that exact name; 0 when there is none.
unsigned findSliderValue(const std::string& name);
// The ids of the names between the "|" of the text, OR-ed; 0 for an empty
// text, and names not in the table add nothing.
unsigned parseSliderValueList(const std::string& text);
// The table itself, for the sliders that read and set its values.
screenItems::ValueTable<SliderValue>& sliderValues();

// Fired by a value's owner when float settings changed, so that sliders
// bound to them move their thumbs.
struct EventUpdateSliderArgListType {
    using Policy = Dispatcher;
    unsigned id = 0;
};

} // namespace kesto
