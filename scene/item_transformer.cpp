#include "scene/item_transformer.h"

namespace kesto {

// Transformer resources are not read yet, so none exists.
ItemTransformer* findTransformer(const std::string&)
{
    return nullptr;
}

} // namespace kesto
