/*
 * Forwards flag questions to two registered callbacks and answers false while a callback is null,
 * so asking before registration is allowed; registering again replaces both tests together.
 */
#include "scene/containers/game_flags.h"

#include "core/registered_hooks.h"

namespace kesto {

void registerGameFlagTests(const GameFlagTests& tests)
{
    registeredHooks<GameFlagTests>() = tests;
}

bool activeGameFlagIsSet(std::string_view flagName)
{
    const GameFlagTests& tests = registeredHooks<GameFlagTests>();
    return tests.activeIsSet && tests.activeIsSet(flagName);
}

bool documentGameFlagIsSet(std::string_view flagName)
{
    const GameFlagTests& tests = registeredHooks<GameFlagTests>();
    return tests.documentIsSet && tests.documentIsSet(flagName);
}

} // namespace kesto
