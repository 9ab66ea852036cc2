#pragma once

#include "core/shared_ptr.h"
#include "games/rotate_block_network.h"
#include "games/solve_item.h"
#include "scene/script/action_list_ref.h"
#include "script/name_expression.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kesto {

class ActionList;
struct XmlElement;

namespace solveItems {

// "rotate_block_puzzle": a grid of pipe blocks that the layer's scripts turn
// in quarter turns. It traces the paths from the sources, tells each block
// when it is lit or unlit, and is complete when every destination is lit
// (and, with solve_all_blocks, no reached block has an open end). Without a
// source in the document it generates a network; in every case it scrambles
// the angles so that it never starts complete. Setup waits for the first
// evaluation, which counts the puzzle as one unsolved target.
class RotateBlockPuzzle : public SolveItem {
public:
    struct Block {
        std::string name;
        SpriteContainer* container = nullptr;
        Sprite* sprite = nullptr;
        BlockKind kind = BlockKind::None;
        bool lit = false;
        bool wasLit = false;
        bool closed = false;
    };
    enum KindName : std::size_t { kSourceName, kDestinationName, kLineName, kAngleName, kJointName, kCrossName, kNoneName };
    enum ListName : std::size_t { kSetSolved, kSetUnsolved, kSolve, kUnsolve, kComplete };
    // A scramble that keeps finding the puzzle complete stops after this many
    // rounds and leaves the last angles.
    static constexpr int kMaxScrambleRounds = 100;

    RotateBlockPuzzle(const XmlElement* element, Layer* layer);

    bool evaluate(Layer* layer, int& total, int& solved) override;
    bool isLoading() override { return false; }

    // Whether both cells lie in the grid, neither is "none", and the first
    // has an opening toward the side of the second (y compared first).
    bool opens(int x1, int y1, int x2, int y2) const;
    // Lights the blocks the sources reach and marks the closed ones.
    void trace();
    bool isComplete() const;

    int width() const { return static_cast<int>(columns.size()); }
    int height() const { return columns.empty() ? 0 : static_cast<int>(columns.front().size()); }

    std::array<NameExpression, 7> kindNames;
    std::array<ActionListRef, 5> listRefs;
    float level = 0.0f;
    bool solveAllBlocks = false;
    std::array<SharedPtr<ActionList>, 5> lists;
    // Column by column; every column has the first column's height.
    std::vector<std::vector<Block>> columns;
    bool setUp = false;
    // Setup's figures: rejected generated networks and scramble rounds.
    int rejectedNetworks = 0;
    int scrambleRounds = 0;

private:
    Block& at(int x, int y) { return columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    const Block& at(int x, int y) const
    {
        return columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    void flood(int x, int y);
    void setup(Layer* layer);
    void generate(const std::array<std::string, 7>& expanded);
    void scramble();
    void complete(Layer* layer);
};

} // namespace solveItems
} // namespace kesto
