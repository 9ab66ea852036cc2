/*
 * Fills a table of callbacks through which the layers work with solve states, cursors and blocks,
 * then registers it together with the puzzle, grid and card game actions. Each callback is a thin
 * lambda that passes its call on to the object it is given, so the puzzle logic itself stays in
 * the solve classes.
 */
#include "games/puzzle_registration.h"

#include "games/card_game_actions.h"
#include "games/grid_actions.h"
#include "games/puzzle_actions.h"
#include "games/solve_block.h"
#include "games/solve_state.h"
#include "scene/containers/layer_solve_hooks.h"

#include <string>
#include <utility>
#include <vector>

namespace kesto {
namespace {

// The states and cursors the layers hold, and what they ask of them.
void addStateKeeping(LayerSolveHooks& hooks)
{
    // States and cursors made here are freed by the matching delete hooks, so a change of
    // allocation must be made to both.
    hooks.newState = [] { return new SolveState(); };
    hooks.deleteState = [](SolveState* state) { delete state; };
    hooks.newCursor = [] { return new SolveBlockCursor(); };
    hooks.deleteCursor = [](SolveBlockCursor* cursor) { delete cursor; };
    hooks.update = [](SolveState* state, Layer* layer, SolveBlockCursor* cursor) {
        return state->update(layer, *cursor);
    };
    hooks.collectUnsolved = [](SolveState* state, Layer* layer, std::vector<Sprite*>& out) {
        state->collectUnsolved(layer, out);
    };
    hooks.total = [](const SolveState* state) { return state->total; };
    hooks.solvedCount = [](const SolveState* state) { return state->solvedCount; };
}

// The reading of the solve sections into the states and their blocks.
void addSectionReading(LayerSolveHooks& hooks)
{
    hooks.openBlock = [](SolveState* state, const XmlElement* element, Layer* layer) {
        state->addSolveBlock(element, layer);
    };
    // Here openBlock is the state's flag, not the hook of the same name; closing a block only
    // clears it.
    hooks.closeBlock = [](SolveState* state) { state->openBlock = false; };
    hooks.lastBlock = [](const SolveState* state) { return state->lastBlock(); };
    // The explicit return type matters: without it the lambda would return a copy of the name
    // instead of a reference to the block's own.
    hooks.blockName = [](const SolveBlock* block) -> const std::string& { return block->name; };
    hooks.setBypassActions = [](SolveBlock* block, SharedPtr<ActionList> list) {
        block->bypassActions = std::move(list);
    };
    hooks.setStartActions = [](SolveBlock* block, SharedPtr<ActionList> list) {
        block->startActions = std::move(list);
    };
    hooks.setSolveActions = [](SolveState* state, SharedPtr<ActionList> list) {
        state->setSolveActions(std::move(list));
    };
    hooks.setUnsolveActions = [](SolveState* state, SharedPtr<ActionList> list) {
        state->unsolveActions = std::move(list);
    };
}

} // namespace

void registerPuzzleNames()
{
    // Both groups are filled in before the table is handed over.
    LayerSolveHooks hooks;
    addStateKeeping(hooks);
    addSectionReading(hooks);
    registerLayerSolveHooks(hooks);
    registerGridActions();
    registerCardGameNames();
    registerPuzzleActions();
}

} // namespace kesto
