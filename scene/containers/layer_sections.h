#pragma once

namespace kesto {

// The sections of a layer's document, into the layer registry in their
// order: the solve states and blocks with their lists, the sprite sets, the
// load, shown and hidden lists, the navigation network and the particle field.
void registerLayerSections();

} // namespace kesto
