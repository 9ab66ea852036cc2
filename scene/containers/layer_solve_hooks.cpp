/*
 * Holds the single set of solve hooks and sends the creation and deletion of solve states and
 * cursors through it, so that layers can own both without knowing their types.
 */
#include "scene/containers/layer_solve_hooks.h"

#include "core/registered_hooks.h"

namespace kesto {

void registerLayerSolveHooks(const LayerSolveHooks& hooks)
{
    registeredHooks<LayerSolveHooks>() = hooks;
}

const LayerSolveHooks& layerSolveHooks()
{
    return registeredHooks<LayerSolveHooks>();
}

void SolveStateDelete::operator()(SolveState* state) const
{
    // A unique_ptr does not call its deleter for null, so deleteState is needed just once a state
    // has been created.
    registeredHooks<LayerSolveHooks>().deleteState(state);
}

void SolveBlockCursorDelete::operator()(SolveBlockCursor* cursor) const
{
    registeredHooks<LayerSolveHooks>().deleteCursor(cursor);
}

SolveStatePtr newSolveState()
{
    auto create = registeredHooks<LayerSolveHooks>().newState;
    return SolveStatePtr(create ? create() : nullptr);
}

SolveBlockCursorPtr newSolveBlockCursor()
{
    auto create = registeredHooks<LayerSolveHooks>().newCursor;
    return SolveBlockCursorPtr(create ? create() : nullptr);
}

} // namespace kesto
