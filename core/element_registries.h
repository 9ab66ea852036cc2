#pragma once

#include "core/element_registry.h"

namespace kesto {

// The registries of the document kinds. Each is built on first use, its
// parent first, and lives until exit. The loader tries a document's registry
// and then its parents:
//   layer:          layer elements -> base elements
//   character:      character elements -> base elements
//   game data:      game-data sections -> resource items -> base elements
//   resource layer: resource items -> base elements

// The root: resources that every container's document may hold.
ElementRegistry& baseElementRegistry();
// The contents of a layer document: sections, screen items and solve items.
ElementRegistry& layerElementRegistry();
// The properties of a character document.
ElementRegistry& characterRegistry();
// The resource items (inventory items, levels, volume groups, card data and
// the others) of resource documents and of the game data. A resource
// document may also hold base elements.
ElementRegistry& resourceItemRegistry();
// The sections of the game data document.
ElementRegistry& gameDataSectionRegistry();

} // namespace kesto
