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
// (resourceItemRegistry is in state/resource_item_registry.h.)

// The root: resources that every container's document may hold.
ElementRegistry& baseElementRegistry();
// The contents of a layer document: sections, screen items and solve items.
ElementRegistry& layerElementRegistry();
// The properties of a character document.
ElementRegistry& characterRegistry();
// The sections of the game data document.
ElementRegistry& gameDataSectionRegistry();

} // namespace kesto
