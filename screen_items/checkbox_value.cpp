#include "screen_items/checkbox_value.h"

#include <vector>

namespace kesto {
namespace {

std::vector<CheckboxValue>& checkboxValues()
{
    static std::vector<CheckboxValue> values;
    return values;
}

unsigned idOfIndex(std::size_t index)
{
    return index < 32 ? 1u << index : 0u;
}

} // namespace

unsigned registerCheckboxValue(const std::string& name, std::function<bool()> get, std::function<void(bool)> set)
{
    auto& values = checkboxValues();
    unsigned id = idOfIndex(values.size());
    values.push_back({name, std::move(get), std::move(set)});
    return id;
}

unsigned findCheckboxValue(const std::string& name)
{
    const auto& values = checkboxValues();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].name == name)
            return idOfIndex(i);
    return 0;
}

const CheckboxValue* checkboxValueById(unsigned id)
{
    const auto& values = checkboxValues();
    for (std::size_t i = 0; i < values.size() && i < 32; ++i)
        if (idOfIndex(i) == id)
            return &values[i];
    return nullptr;
}

} // namespace kesto
