#pragma once

namespace kesto::screenItems {

// Registers the layer items of the screen items, in their fixed order.
void registerScreenItems();

} // namespace kesto::screenItems
