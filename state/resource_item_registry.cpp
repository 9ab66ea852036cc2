/*
 * The function-local static is built on the first call, with the base registry as parent.
 */
#include "state/resource_item_registry.h"

#include "core/element_registries.h"

namespace kesto {

ElementRegistry& resourceItemRegistry()
{
    static ElementRegistry registry("resource item", &baseElementRegistry());
    return registry;
}

} // namespace kesto
