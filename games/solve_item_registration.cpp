/*
 * Ties each solve item keyword to a function that builds the matching class. It has to run before
 * a layer's document is read, because the shared element handler makes no item for a keyword it
 * cannot find.
 */
#include "games/solve_item_registration.h"

#include "games/flag_solve_items.h"
#include "games/flipbook_mode_solve_item.h"
#include "games/item_list_solve_item.h"
#include "games/visibility_solve_items.h"
#include "games/combo_match_puzzle.h"
#include "games/light_puzzle.h"
#include "games/rotate_block_puzzle.h"
#include "games/side_match_puzzle.h"

namespace kesto {

// The lambdas capture nothing, so they convert to the plain function pointer Creator. Their
// written return type is needed: a deduced one would be a pointer to the derived class, and that
// function type does not convert. Each returns a new object that beginElement passes to a solve
// state or deletes.
void registerSolveItemKinds()
{
    registerSolveItem("item_list", [](const XmlElement* element, Layer* layer) -> SolveItem* {
        return new solveItems::ItemList(element, layer);
    });
    // The flag kinds are built from the element alone; the layer reaches them with each evaluate
    // call.
    registerSolveItem("flag_cleared", [](const XmlElement* element, Layer*) -> SolveItem* {
        return new solveItems::FlagCleared(element);
    });
    registerSolveItem("flag_set", [](const XmlElement* element, Layer*) -> SolveItem* {
        return new solveItems::FlagSet(element);
    });
    registerSolveItem("flipbook_mode", [](const XmlElement* element, Layer* layer) -> SolveItem* {
        return new solveItems::FlipbookMode(element, layer);
    });
    registerSolveItem("hidden", [](const XmlElement* element, Layer*) -> SolveItem* {
        return new solveItems::Hidden(element);
    });
    registerSolveItem("shown", [](const XmlElement* element, Layer*) -> SolveItem* {
        return new solveItems::Shown(element);
    });
    registerSolveItem("combo_match_puzzle", [](const XmlElement* element, Layer* layer) -> SolveItem* {
        return new solveItems::ComboMatchPuzzle(element, layer);
    });
    registerSolveItem("light_puzzle", [](const XmlElement* element, Layer* layer) -> SolveItem* {
        return new solveItems::LightPuzzle(element, layer);
    });
    registerSolveItem("rotate_block_puzzle", [](const XmlElement* element, Layer* layer) -> SolveItem* {
        return new solveItems::RotateBlockPuzzle(element, layer);
    });
    registerSolveItem("side_match_puzzle", [](const XmlElement* element, Layer* layer) -> SolveItem* {
        return new solveItems::SideMatchPuzzle(element, layer);
    });
}

} // namespace kesto
