#pragma once

namespace kesto::screenItems {

// Registers the layer items that show game state and roll the credits.
void registerScreenItems();

} // namespace kesto::screenItems
