/*
 * Carries one stage of a solve state through its bypass test, its start and its solving. The first
 * step for a cursor tests the bypass flag and otherwise runs the start list; that step and the
 * later ones then evaluate the items until all are solved. The cursor belongs to the caller, while
 * the lists live here and are given up as they are used.
 */
#include "games/solve_block.h"

#include "core/xml_element.h"
#include "games/solve_item.h"
#include "games/solve_state.h"
#include "scene/containers/game_flags.h"
#include "scene/containers/layer.h"
#include "scene/containers/solve_progress_hooks.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <utility>

namespace kesto {
namespace {

// Runs the list once, about the layer, and lets it go.
void runOnce(SharedPtr<ActionList>& list, Layer* layer)
{
    if (!list)
        return;
    // Taken out of the member before it runs, so a list that leads back here finds nothing to run
    // again; the local pointer holds it until it ends.
    SharedPtr<ActionList> running = std::move(list);
    runActionList(Context{layer}, nullptr, nullptr, running, nullptr);
}

} // namespace

SolveBlock::SolveBlock(const XmlElement* element, Layer* layer)
{
    const char* flag = element->findAttribute("bypass_flag");
    bypassFlag.parse(flag ? flag : "");
    const char* blockName = element->findAttribute("name");
    name = blockName ? blockName : "";
    if (auto created = solveProgressHooks().blockCreated)
        created(name, element, layer);
}

SolveBlock::~SolveBlock()
{
    for (SolveItem* item : items)
        delete item;
}

bool SolveBlock::step(SolveBlockCursor& cursor, Layer* layer)
{
    if (!cursor.visited) {
        cursor.visited = true;
        if (checkBypass(layer))
            return true;
        start(layer);
    }
    return evaluate(layer);
}

bool SolveBlock::checkBypass(Layer* layer)
{
    std::string flag = bypassFlag.expand(layer, "", "");
    bool bypassed = !flag.empty() && activeGameFlagIsSet(flag);
    SharedPtr<ActionList> list = std::move(bypassActions);
    if (bypassed && list)
        runActionList(Context{layer}, nullptr, nullptr, list, nullptr);
    return bypassed;
}

void SolveBlock::start(Layer* layer)
{
    if (auto starting = solveProgressHooks().blockStarting)
        starting(name);
    runOnce(startActions, layer);
    if (auto started = solveProgressHooks().blockStarted)
        started(name);
}

bool SolveBlock::evaluate(Layer* layer)
{
    int total = 0;
    int solved = 0;
    bool all = true;
    // The call stands left of && so that items after an unsolved one are still evaluated. The
    // figures end with this call and never enter the state's total.
    for (SolveItem* item : items)
        all = item->evaluate(layer, total, solved) && all;
    if (all)
        runOnce(solveActions, layer);
    return all;
}

} // namespace kesto
