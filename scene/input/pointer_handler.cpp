/*
 * Holds the two registries of recogniser factories and runs them to fill a pointer's handler list;
 * factories added later do not reach handlers already installed.
 */
#include "scene/input/pointer_handler.h"

#include "scene/input/pointer_events.h"

namespace kesto {

std::vector<PointerHandlerFactory>& pointerHandlerFactories()
{
    static std::vector<PointerHandlerFactory> factories;
    return factories;
}

std::vector<IndexedPointerHandlerFactory>& indexedPointerHandlerFactories()
{
    static std::vector<IndexedPointerHandlerFactory> factories;
    return factories;
}

void installPointerHandlers(Pointer* pointer, std::vector<std::unique_ptr<PointerHandler>>& handlers)
{
    const auto& factories = pointerHandlerFactories();
    const auto& buttonFactories = indexedPointerHandlerFactories();
    int buttons = static_cast<int>(pointerButtonIds().size());
    // Two plain and three button factories with four buttons make 2 + 3 * 4 = 14 handlers.
    handlers.reserve(factories.size() + buttonFactories.size() * static_cast<std::size_t>(buttons));
    for (PointerHandlerFactory factory : factories)
        handlers.emplace_back(factory(pointer));
    // Counting from 1 to the table's size relies on button ids having no gaps.
    for (IndexedPointerHandlerFactory factory : buttonFactories)
        for (int button = 1; button <= buttons; ++button)
            handlers.emplace_back(factory(pointer, button));
}

} // namespace kesto
