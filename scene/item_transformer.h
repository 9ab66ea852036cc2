#pragma once

#include <string>

namespace kesto {

// A named rule book of what an item becomes when a sprite processes it,
// declared by a "transformer" resource of a container's document.
class ItemTransformer;

// The first transformer of that exact name; null when there is none.
ItemTransformer* findTransformer(const std::string& name);

} // namespace kesto
