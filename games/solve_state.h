#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"

#include <cstddef>
#include <vector>

namespace kesto {

class Layer;
class SolveBlock;
class SolveItem;
class Sprite;
struct XmlElement;

// Where the stepping of a state through its blocks stands: the current block
// (blocks.size() once every block is passed) and whether it has had its
// first visit.
struct SolveBlockCursor {
    std::size_t position = 0;
    bool visited = false;
};

// The solve bookkeeping of a layer: its own solve items and its ordered solve
// blocks (stages), the lists that run when it turns solved or unsolved, and
// the figures of its last full evaluation. Owns its blocks and items.
class SolveState {
public:
    SolveState() = default;
    ~SolveState();

    SolveState(const SolveState&) = delete;
    SolveState& operator=(const SolveState&) = delete;

    // Places an item the layer's document has just created: in the last block
    // of the state being read while a block of it is open, else in that
    // state's own items. False, placing nothing, when no solve section has
    // been read yet.
    static bool addSolveItem(Layer* layer, SolveItem* item);
    // Opens a block built from the element at the end of the blocks.
    void addSolveBlock(const XmlElement* element, Layer* layer);
    // The open block's solve list, else the state's own.
    void setSolveActions(SharedPtr<ActionList> list);
    SolveBlock* lastBlock() const { return blocks.empty() ? nullptr : blocks.back(); }

    // Moves the cursor over the blocks that are passed, then evaluates.
    bool update(Layer* layer, SolveBlockCursor& cursor);
    // The state's own items, once every block is passed; false and nothing
    // changed while blocks remain. A change of the answer runs the solve or
    // unsolve list.
    bool evaluate(Layer* layer, const SolveBlockCursor& cursor);
    // The targets of the state's own items that are still unsolved.
    void collectUnsolved(Layer* layer, std::vector<Sprite*>& out);

    // Set while a block of this state is being read.
    bool openBlock = false;
    std::vector<SolveBlock*> blocks;
    std::vector<SolveItem*> items;
    // Both run on every change of `solved`.
    SharedPtr<ActionList> solveActions;
    SharedPtr<ActionList> unsolveActions;
    bool solved = false;
    int total = 0;
    int solvedCount = 0;
};

} // namespace kesto
