/*
 * Each evaluation adds one target and expands the flag name anew, counting the target as solved
 * when the flag's state equals the wanted one.
 */
#include "games/flag_solve_items.h"

#include "core/xml_element.h"
#include "scene/containers/layer.h"
#include "state/flags_section.h"

namespace kesto::solveItems {

FlagItem::FlagItem(const XmlElement* element, bool wantSet) : flag(element->readText("flag")), wantSet_(wantSet) {}

bool FlagItem::evaluate(Layer* layer, int& total, int& solved)
{
    ++total;
    if (activeFlagIsSet(flag.expand(layer, "", "")) != wantSet_)
        return false;
    ++solved;
    return true;
}

} // namespace kesto::solveItems
