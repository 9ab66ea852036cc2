/*
 * Leads a layer through its solve blocks in order and then judges the state's own items. During
 * reading, items and solve lists go to the open last block, or else to the state itself.
 * Afterwards update moves the caller's cursor past each passed block, and the state's own figures
 * and answer can change only when none is left.
 */
#include "games/solve_state.h"

#include "games/solve_block.h"
#include "games/solve_item.h"
#include "scene/containers/layer.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <utility>

namespace kesto {

SolveState::~SolveState()
{
    for (SolveBlock* block : blocks)
        delete block;
    for (SolveItem* item : items)
        delete item;
}

bool SolveState::addSolveItem(Layer* layer, SolveItem* item)
{
    SolveState* state = layer->currentSolveTarget;
    if (!state)
        return false;
    if (state->openBlock && state->lastBlock())
        state->lastBlock()->items.push_back(item);
    else
        state->items.push_back(item);
    return true;
}

void SolveState::addSolveBlock(const XmlElement* element, Layer* layer)
{
    openBlock = true;
    blocks.push_back(new SolveBlock(element, layer));
}

void SolveState::setSolveActions(SharedPtr<ActionList> list)
{
    if (openBlock && lastBlock())
        lastBlock()->solveActions = std::move(list);
    else
        solveActions = std::move(list);
}

bool SolveState::update(Layer* layer, SolveBlockCursor& cursor)
{
    // One call can pass several blocks: if the first two of three pass, position goes from 0 to 2
    // and evaluate answers false. Clearing visited gives the next block its own bypass test and
    // start.
    while (cursor.position < blocks.size() && blocks[cursor.position]->step(cursor, layer)) {
        ++cursor.position;
        cursor.visited = false;
    }
    return evaluate(layer, cursor);
}

bool SolveState::evaluate(Layer* layer, const SolveBlockCursor& cursor)
{
    if (cursor.position < blocks.size())
        return false;
    total = 0;
    solvedCount = 0;
    bool all = true;
    for (SolveItem* item : items)
        all = item->evaluate(layer, total, solvedCount) && all;
    // solved starts false, so a first unsolved answer runs no list. It is set before the list
    // runs, so a nested evaluation with the same answer does not run it again.
    if (all == solved)
        return solved;
    solved = all;
    if (const SharedPtr<ActionList>& list = solved ? solveActions : unsolveActions)
        runActionList(Context{layer}, nullptr, nullptr, list, nullptr);
    return solved;
}

void SolveState::collectUnsolved(Layer* layer, std::vector<Sprite*>& out)
{
    for (SolveItem* item : items)
        item->collectUnsolved(layer, out);
}

} // namespace kesto
