#include "scene/containers/solve_progress_hooks.h"

namespace kesto {
namespace {

SolveProgressHooks& registeredHooks()
{
    static SolveProgressHooks hooks;
    return hooks;
}

} // namespace

void registerSolveProgressHooks(const SolveProgressHooks& hooks)
{
    registeredHooks() = hooks;
}

const SolveProgressHooks& solveProgressHooks()
{
    return registeredHooks();
}

} // namespace kesto
