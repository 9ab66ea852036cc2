#pragma once

namespace kesto::screenItems {

// Registers the layer items of the screen items, in the order they joined.
void registerScreenItems();

} // namespace kesto::screenItems
