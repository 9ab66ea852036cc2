#include "scene/containers/layer_solve_hooks.h"

namespace kesto {
namespace {

LayerSolveHooks& registeredHooks()
{
    static LayerSolveHooks hooks;
    return hooks;
}

} // namespace

void registerLayerSolveHooks(const LayerSolveHooks& hooks)
{
    registeredHooks() = hooks;
}

const LayerSolveHooks& layerSolveHooks()
{
    return registeredHooks();
}

void SolveStateDelete::operator()(SolveState* state) const
{
    registeredHooks().deleteState(state);
}

void SolveBlockCursorDelete::operator()(SolveBlockCursor* cursor) const
{
    registeredHooks().deleteCursor(cursor);
}

SolveStatePtr newSolveState()
{
    auto create = registeredHooks().newState;
    return SolveStatePtr(create ? create() : nullptr);
}

SolveBlockCursorPtr newSolveBlockCursor()
{
    auto create = registeredHooks().newCursor;
    return SolveBlockCursorPtr(create ? create() : nullptr);
}

} // namespace kesto
