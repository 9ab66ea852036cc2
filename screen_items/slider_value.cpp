/*
 * Keeps the one table of slider values and forwards registration and look-up by name to it.
 */
#include "screen_items/slider_value.h"

#include "screen_items/value_table.h"

namespace kesto {

screenItems::ValueTable<SliderValue>& sliderValues()
{
    // Built on the first call, so values can be registered during static initialisation in any
    // order.
    static screenItems::ValueTable<SliderValue> values;
    return values;
}

unsigned registerSliderValue(const std::string& name, std::function<float()> get, std::function<void(float)> set)
{
    return sliderValues().add({name, std::move(get), std::move(set)});
}

unsigned findSliderValue(const std::string& name)
{
    return sliderValues().find(name);
}

unsigned parseSliderValueList(const std::string& text)
{
    return sliderValues().parseList(text);
}

} // namespace kesto
