#pragma once

namespace kesto {

// The resource item "resource_layer": a resource layer that loads another
// resource document, holding the walk of the outer one until it has loaded.
void registerResourceLayerItem();

} // namespace kesto
