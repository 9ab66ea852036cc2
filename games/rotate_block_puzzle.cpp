/*
 * Runs a puzzle of turnable pipe blocks, where light spreads from the sources through openings
 * that face each other. The constructor reads the grid, and the first evaluation resolves the
 * sprites, generates a network if no source was given, and scrambles the angles. Later evaluations
 * trace the light again from the sprites' current angles, run lists for blocks whose light
 * changed, and finish the puzzle when it is complete. The lit flags carry over from one trace to
 * the next, which is how changes are noticed.
 */
#include "games/rotate_block_puzzle.h"

#include "core/angles.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "scene/containers/layer.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace kesto::solveItems {
namespace {

// The bits go clockwise from up, so a quarter turn is a shift by one place; blockOpenings depends
// on this order.
enum BlockOpening : unsigned { kOpenUp = 1, kOpenRight = 2, kOpenDown = 4, kOpenLeft = 8 };

// The order must follow the BlockKind codes, because setup picks a block's sprite name by its
// kind.
constexpr const char* kBlockKindAttributes[] = {"source", "destination", "line", "angle", "joint", "cross", "none"};
constexpr const char* kBlockListAttributes[] = {"set_solved_actions", "set_unsolved_actions", "solve_actions",
                                           "unsolve_actions", "complete_actions"};

BlockKind parseBlockKind(std::string_view type)
{
    if (type.empty() || type == "none")
        return BlockKind::None;
    constexpr std::pair<std::string_view, BlockKind> kKeywords[] = {
        {"source", BlockKind::Source}, {"line", BlockKind::Line},   {"angle", BlockKind::Angle},
        {"joint", BlockKind::Joint},   {"cross", BlockKind::Cross},
    };
    for (const auto& [keyword, kind] : kKeywords)
        if (type == keyword)
            return kind;
    // Any unknown word ends up here too, not just "destination".
    return BlockKind::Destination;
}

unsigned blockOpeningsAtRest(BlockKind kind)
{
    switch (kind) {
    case BlockKind::Source:
        return kOpenUp;
    case BlockKind::Destination:
        return kOpenDown;
    case BlockKind::Line:
        return kOpenUp | kOpenDown;
    case BlockKind::Angle:
        return kOpenDown | kOpenRight;
    case BlockKind::Joint:
        return kOpenRight | kOpenDown | kOpenLeft;
    case BlockKind::Cross:
        return kOpenUp | kOpenRight | kOpenDown | kOpenLeft;
    case BlockKind::None:
        break;
    }
    return 0;
}

// The quarter turn the angle stands at, or -1 in mid-turn.
int blockQuarterTurn(float angle)
{
    constexpr float kTolerance = 0.001f;
    // A full turn stands for turn 0, which the loop below would miss because it stops at three
    // quarters.
    if (std::fabs(angle - kTwoPi) <= kTolerance)
        return 0;
    for (int turn = 0; turn < 4; ++turn)
        if (std::fabs(angle - static_cast<float>(turn) * (kPi / 2.0f)) <= kTolerance)
            return turn;
    return -1;
}

// Each quarter turn moves the openings clockwise: up to right, right to
// down, down to left, left to up.
unsigned blockOpenings(const RotateBlockPuzzle::Block& block)
{
    if (!block.sprite)
        return 0;
    int turn = blockQuarterTurn(block.sprite->angle);
    // A block in mid-turn has no openings, so light neither enters nor leaves it until it comes to
    // rest.
    if (turn < 0)
        return 0;
    unsigned open = blockOpeningsAtRest(block.kind);
    // Rotates the four bits, bringing back at the bottom those pushed out at the top. An angle at
    // rest is 2 + 4 = 6; turned twice it gives (24 | 1) & 15 = 9, which is up and left.
    return ((open << turn) | (open >> (4 - turn))) & 15u;
}

void runBlockList(const SharedPtr<ActionList>& list, Context context)
{
    if (list)
        runActionList(context, nullptr, nullptr, list, nullptr);
}

} // namespace

RotateBlockPuzzle::RotateBlockPuzzle(const XmlElement* element, Layer*)
{
    for (std::size_t index = 0; index < kindNames.size(); ++index)
        kindNames[index].parse(element->readText(kBlockKindAttributes[index]));
    for (std::size_t index = 0; index < listRefs.size(); ++index)
        listRefs[index].parse(element->readText(kBlockListAttributes[index]), true);
    element->readFloat("level", level, 0.0f);
    std::int32_t all = 0;
    element->readInt("solve_all_blocks", all, 0);
    solveAllBlocks = all != 0;
    // The element's children are the columns and their children the cells from top to bottom, so
    // columns is indexed by x first.
    for (const XmlElement* column = element->firstChild; column; column = column->nextSibling) {
        std::vector<Block>& blocks = columns.emplace_back();
        for (const XmlElement* cell = column->firstChild; cell; cell = cell->nextSibling)
            blocks.push_back(Block{cell->readText("name"), nullptr, nullptr, parseBlockKind(cell->readText("type"))});
    }
    // The first column gives the grid's height: longer columns lose their
    // extra blocks, shorter ones are filled with empty cells.
    for (std::vector<Block>& blocks : columns)
        blocks.resize(static_cast<std::size_t>(height()));
}

// Looks at one side only: whether the first block opens towards the second. A passage needs the
// question asked both ways, as flood does. The cells are expected to be direct neighbours, and
// out-of-grid positions are refused before either block is read.
bool RotateBlockPuzzle::opens(int x1, int y1, int x2, int y2) const
{
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x1 >= width() || x2 >= width() || y1 >= height() || y2 >= height())
        return false;
    const Block& from = at(x1, y1);
    if (from.kind == BlockKind::None || at(x2, y2).kind == BlockKind::None)
        return false;
    unsigned side = y2 < y1 ? kOpenUp : y2 > y1 ? kOpenDown : x2 > x1 ? kOpenRight : kOpenLeft;
    return (blockOpenings(from) & side) != 0;
}

// Iterative, so that a large grid cannot run out of stack; the neighbours
// are taken right, left, down, up, as a recursive flood would take them.
void RotateBlockPuzzle::flood(int x, int y)
{
    std::vector<std::pair<int, int>> open{{x, y}};
    while (!open.empty()) {
        auto [cx, cy] = open.back();
        open.pop_back();
        Block& block = at(cx, cy);
        // A cell can be pushed by several neighbours before its turn comes, so repeats are dropped
        // here. This also ends loops in the pipes, and a second source that is already lit adds
        // nothing.
        if (block.lit)
            continue;
        block.lit = true;
        block.closed = true;
        const std::pair<int, int> neighbours[] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (auto it = std::rbegin(neighbours); it != std::rend(neighbours); ++it) {
            if (!opens(cx, cy, it->first, it->second))
                continue;
            // Light passes only if the neighbour opens back. If it does not, this block has a
            // loose opening and loses its closed mark, though it stays lit.
            if (opens(it->first, it->second, cx, cy))
                open.push_back(*it);
            else
                block.closed = false;
        }
    }
}

void RotateBlockPuzzle::trace()
{
    for (std::vector<Block>& blocks : columns)
        for (Block& block : blocks) {
            // The old light is saved before it is cleared. Each call replaces wasLit, so an extra
            // trace between two evaluations would hide changes from evaluate.
            block.wasLit = block.lit;
            block.lit = false;
            block.closed = false;
        }
    for (int x = 0; x < width(); ++x)
        for (int y = 0; y < height(); ++y)
            if (at(x, y).kind == BlockKind::Source)
                flood(x, y);
}

bool RotateBlockPuzzle::isComplete() const
{
    for (const std::vector<Block>& blocks : columns)
        for (const Block& block : blocks) {
            if (block.kind == BlockKind::Destination && !block.lit)
                return false;
            // Closed is set only while flooding, so with solveAllBlocks an unlit block fails this
            // test as well as one with a loose opening.
            if (solveAllBlocks && block.kind != BlockKind::None && !block.closed)
                return false;
        }
    return true;
}

bool RotateBlockPuzzle::evaluate(Layer* layer, int& total, int& solved)
{
    // Counted before setup, so the puzzle is part of the total from its first evaluation, even
    // though it cannot be solved in that one.
    ++total;
    if (!setUp) {
        setup(layer);
        return false;
    }
    trace();
    // These lists run before the completeness test, so the solve list of the last block to light
    // up starts ahead of the complete list.
    for (std::vector<Block>& blocks : columns)
        for (Block& block : blocks)
            if (block.lit != block.wasLit && block.sprite)
                runBlockList(lists[block.lit ? kSolve : kUnsolve], Context{block.container, block.sprite});
    if (!isComplete())
        return false;
    complete(layer);
    ++solved;
    return true;
}

void RotateBlockPuzzle::complete(Layer* layer)
{
    for (std::vector<Block>& blocks : columns)
        for (Block& block : blocks)
            if (block.sprite)
                block.sprite->setEnabled(false);
    // The list is taken out of its slot before it runs, so a later completion finds the slot empty
    // and does not run it again.
    SharedPtr<ActionList> once = std::move(lists[kComplete]);
    lists[kComplete].reset();
    runBlockList(once, Context{layer});
}

void RotateBlockPuzzle::setup(Layer* layer)
{
    // Set before any list is run, so that an evaluation started from one of them would not enter
    // setup a second time.
    setUp = true;
    const Context inLayer{layer};
    for (std::size_t index = 0; index < lists.size(); ++index)
        lists[index] = listRefs[index].resolveUnlessEmpty(inLayer);
    bool hasSource = false;
    for (std::vector<Block>& blocks : columns)
        for (Block& block : blocks) {
            if (!block.name.empty())
                block.sprite = ObjectRef(block.name).resolve(inLayer, &block.container);
            block.name.clear();
            // One source anywhere in the grid keeps the layout as read; with none, generate
            // replaces the kinds of all cells.
            hasSource = hasSource || block.kind == BlockKind::Source;
        }
    std::array<std::string, 7> expanded;
    for (std::size_t index = 0; index < kindNames.size(); ++index)
        expanded[index] = kindNames[index].expand(layer, "", "");
    // The order matters: scrambling needs the final kinds, and its last trace sets the lit flags
    // that choose between the solved and unsolved lists below.
    if (!hasSource)
        generate(expanded);
    scramble();
    for (std::vector<Block>& blocks : columns)
        for (Block& block : blocks) {
            if (!block.sprite)
                continue;
            block.sprite->setName(expanded[static_cast<std::size_t>(block.kind)]);
            block.sprite->setEnabled(block.kind != BlockKind::None);
            runBlockList(lists[block.lit ? kSetSolved : kSetUnsolved], Context{block.container, block.sprite});
        }
}

void RotateBlockPuzzle::generate(const std::array<std::string, 7>& expanded)
{
    // An empty sprite name for joints, crosses or empty cells means that the drawn network may not
    // contain that kind.
    NetworkAllowance allowance{!expanded[kJointName].empty(), !expanded[kCrossName].empty(),
                               !expanded[kNoneName].empty()};
    GeneratedNetwork network = generateBlockNetwork(width(), height(), level, allowance, *RandomStream::get(""));
    rejectedNetworks = network.rejected;
    // Only kinds are taken over, not angles. Each kind fits its links at some quarter turn, so the
    // generated grid can be solved by turning blocks.
    for (int x = 0; x < width(); ++x)
        for (int y = 0; y < height(); ++y)
            at(x, y).kind = network.kinds[static_cast<std::size_t>(x * height() + y)];
}

// Every block that is not empty draws its turn, in grid order, until the
// trace finds the puzzle incomplete. A layout complete at every angle (one
// without destinations, say) keeps its last angles after the bound.
void RotateBlockPuzzle::scramble()
{
    RandomStream& stream = *RandomStream::get("");
    scrambleRounds = 0;
    do {
        ++scrambleRounds;
        for (std::vector<Block>& blocks : columns)
            for (Block& block : blocks) {
                if (block.kind == BlockKind::None)
                    continue;
                // The draw is made even for a block without a sprite, so the number of draws per
                // round depends on the kinds alone. The low two bits give the turn: a state of 6
                // gives 2, half a turn.
                stream.step();
                if (block.sprite)
                    block.sprite->angle = static_cast<float>(stream.state() & 3u) * (kPi / 2.0f);
            }
        // Must follow the new angles, since isComplete reads only the flags that the trace leaves
        // behind.
        trace();
    } while (isComplete() && scrambleRounds < kMaxScrambleRounds);
}

} // namespace kesto::solveItems
