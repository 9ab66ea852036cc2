// The solve check over the stack: every container's solve state brought up
// to date, the progress shown per container and summed over the stack.

#include "core/float_convert.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/solve_display.h"
#include "scene/containers/sprite_container.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <cstdint>
#include <utility>

namespace kesto {
namespace {

// Totals, counts and baselines of the containers that have a baseline. The
// figures come from the documents, so the sums stop at the int limits.
struct Progress {
    int total = 0;
    int count = 0;
    int baseline = 0;

    void add(int moreTotal, int moreCount, int moreBaseline)
    {
        if (moreBaseline == -1)
            return;
        total = saturate(std::int64_t{total} + moreTotal);
        count = saturate(std::int64_t{count} + moreCount);
        baseline = saturate(std::int64_t{baseline} + moreBaseline);
    }
};

void showProgress(Sprite* display, bool fromZero, int count, int total, int baseline)
{
    if (display)
        updateSolveDisplay(count, total, display, fromZero ? 0 : baseline);
}

} // namespace

bool LayerStack::checkSolveState()
{
    State& lists = state();
    if (lists.checkSolveActions)
        runActionList(Context{}, nullptr, nullptr, lists.checkSolveActions, nullptr);
    bool allSolved = true;
    Progress solves;
    Progress blocks;
    // By index, as a hook that runs may post changes of the stack but never
    // makes them here.
    for (std::size_t i = 0; i < lists.stack.size(); ++i) {
        SpriteContainer* container = lists.stack[i];
        if (container->solveCheckHook)
            runActionList(Context{container}, nullptr, nullptr, container->solveCheckHook, nullptr);
        allSolved = container->updateSolveState() && allSolved;
        container->updateSolveBlocks();
        int total = container->solveTotal();
        int count = container->solveCount();
        int baseline = container->solveBaseline();
        int blockTotal = container->blockTotal();
        int blockCount = container->blockCount();
        int blockBaseline = container->blockBaseline();
        showProgress(container->solveDisplay, container->solveDisplayFromZero, count, total, baseline);
        showProgress(container->blockDisplay, container->blockDisplayFromZero, blockCount, blockTotal,
                     blockBaseline);
        if (lists.solveDisplay)
            solves.add(total, count, baseline);
        if (lists.blockDisplay)
            blocks.add(blockTotal, blockCount, blockBaseline);
    }
    showProgress(lists.solveDisplay, lists.solveDisplayFromZero, solves.count, solves.total, solves.baseline);
    showProgress(lists.blockDisplay, lists.blockDisplayFromZero, blocks.count, blocks.total, blocks.baseline);
    if (allSolved && lists.allSolvedActions) {
        SharedPtr<ActionList> list = std::move(lists.allSolvedActions);
        runActionList(Context{}, nullptr, nullptr, list, nullptr);
    }
    return allSolved;
}

} // namespace kesto
