#pragma once

#include "core/element_registry.h"

namespace kesto {

// The resource items (inventory items, levels, volume groups, card data and
// the others) of resource documents and of the game data. Its parent is the
// base element registry, so a resource document may also hold base
// elements; the game-data sections have it as their parent.
ElementRegistry& resourceItemRegistry();

} // namespace kesto
