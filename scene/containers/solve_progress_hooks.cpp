/*
 * Holds one shared set of solve hooks; registering replaces it whole, so a hook left unset becomes
 * null.
 */
#include "scene/containers/solve_progress_hooks.h"

#include "core/registered_hooks.h"

namespace kesto {

void registerSolveProgressHooks(const SolveProgressHooks& hooks)
{
    registeredHooks<SolveProgressHooks>() = hooks;
}

const SolveProgressHooks& solveProgressHooks()
{
    return registeredHooks<SolveProgressHooks>();
}

} // namespace kesto
