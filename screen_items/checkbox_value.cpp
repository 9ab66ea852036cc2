/*
 * Holds the one table of named bool settings; the free functions pass straight through to it.
 */
#include "screen_items/checkbox_value.h"

#include "screen_items/value_table.h"

namespace kesto {

screenItems::ValueTable<CheckboxValue>& checkboxValues()
{
    // Built at the first call, so values may be registered during static initialisation, whatever
    // the order of the source files.
    static screenItems::ValueTable<CheckboxValue> values;
    return values;
}

unsigned registerCheckboxValue(const std::string& name, std::function<bool()> get, std::function<void(bool)> set)
{
    return checkboxValues().add({name, std::move(get), std::move(set)});
}

unsigned findCheckboxValue(const std::string& name)
{
    return checkboxValues().find(name);
}

const CheckboxValue* checkboxValueById(unsigned id)
{
    return checkboxValues().byBit(id);
}

unsigned parseCheckboxValueList(const std::string& text)
{
    return checkboxValues().parseList(text);
}

} // namespace kesto
