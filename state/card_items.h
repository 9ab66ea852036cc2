#pragma once

#include <map>
#include <string>
#include <vector>

namespace kesto {

// The lists of "card_data" items by name: for each card, the names it lists.
std::map<std::string, std::vector<std::string>>& cardDataLists();
// The list stored under the name; a shared empty list when none is.
const std::vector<std::string>& findCardData(const std::string& name);

// The resource items of the card game, in the order of their keywords:
// "card_attribute", "card_condition", "card_data", "card_deck", "card_token".
void registerCardItems();

} // namespace kesto
