#pragma once

#include "games/solve_item.h"

namespace kesto {

struct XmlElement;

namespace solveItems {

// The solve item "item_list": offers its children as the candidates of the
// hidden-object list of the block being read, then answers from the active
// profile's current list. Only the item read while the list was empty
// counts its entries; every one answers whether all are found.
class ItemList : public SolveItem {
public:
    ItemList(const XmlElement* element, Layer* layer);

    bool evaluate(Layer* layer, int& total, int& solved) override;
    void collectUnsolved(Layer* layer, std::vector<Sprite*>& out) override;
    bool isLoading() override { return false; }

    bool counts = false;
};

} // namespace solveItems
} // namespace kesto
