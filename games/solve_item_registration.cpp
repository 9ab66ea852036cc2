#include "games/solve_item_registration.h"

#include "games/item_list_solve_item.h"

namespace kesto {

void registerSolveItemKinds()
{
    registerSolveItem("item_list", [](const XmlElement* element, Layer* layer) -> SolveItem* {
        return new solveItems::ItemList(element, layer);
    });
}

} // namespace kesto
