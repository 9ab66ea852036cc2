/*
 * Holds the registries as function-local statics, so code that registers elements during static
 * initialization finds them built, whatever the order of the source files. Passing the parent's
 * accessor to the constructor completes the parent first, so it is also destroyed after its
 * children.
 */
#include "core/element_registries.h"

namespace kesto {

ElementRegistry& baseElementRegistry()
{
    static ElementRegistry registry("base element", nullptr);
    return registry;
}

ElementRegistry& layerElementRegistry()
{
    static ElementRegistry registry("layer element", &baseElementRegistry());
    return registry;
}

ElementRegistry& characterRegistry()
{
    static ElementRegistry registry("character element", &baseElementRegistry());
    return registry;
}

ElementRegistry& resourceItemRegistry()
{
    static ElementRegistry registry("resource item", &baseElementRegistry());
    return registry;
}

ElementRegistry& gameDataSectionRegistry()
{
    static ElementRegistry registry("game data section", &resourceItemRegistry());
    return registry;
}

} // namespace kesto
