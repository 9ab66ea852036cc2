#pragma once

#include "core/shared_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {

class ActionList;
class Layer;
class SolveBlock;
class SolveState;
class Sprite;
struct SolveBlockCursor;
struct XmlElement;

// What a layer does with its solve states and its places in their blocks,
// which the puzzles own and register at start-up. A state or cursor exists
// only once the hooks are registered, so the hooks are called only for one;
// without them a layer reads its solve sections into nothing and is solved.
struct LayerSolveHooks {
    SolveState* (*newState)() = nullptr;
    void (*deleteState)(SolveState* state) = nullptr;
    // At the first block.
    SolveBlockCursor* (*newCursor)() = nullptr;
    void (*deleteCursor)(SolveBlockCursor* cursor) = nullptr;

    // SolveState::update and collectUnsolved, and the figures of the state's
    // last full evaluation.
    bool (*update)(SolveState* state, Layer* layer, SolveBlockCursor* cursor) = nullptr;
    void (*collectUnsolved)(SolveState* state, Layer* layer, std::vector<Sprite*>& out) = nullptr;
    int (*total)(const SolveState* state) = nullptr;
    int (*solvedCount)(const SolveState* state) = nullptr;

    // The reading of the solve sections: SolveState::addSolveBlock opens a
    // block, which closes once its children are read; the bypass and start
    // lists go to the last block, the solve list to the open block, else to
    // the state, as SolveState::setSolveActions places it.
    void (*openBlock)(SolveState* state, const XmlElement* element, Layer* layer) = nullptr;
    void (*closeBlock)(SolveState* state) = nullptr;
    SolveBlock* (*lastBlock)(const SolveState* state) = nullptr;
    const std::string& (*blockName)(const SolveBlock* block) = nullptr;
    void (*setBypassActions)(SolveBlock* block, SharedPtr<ActionList> list) = nullptr;
    void (*setStartActions)(SolveBlock* block, SharedPtr<ActionList> list) = nullptr;
    void (*setSolveActions)(SolveState* state, SharedPtr<ActionList> list) = nullptr;
    void (*setUnsolveActions)(SolveState* state, SharedPtr<ActionList> list) = nullptr;
};

void registerLayerSolveHooks(const LayerSolveHooks& hooks);
const LayerSolveHooks& layerSolveHooks();

// Owners of a layer's states and cursors, which go back through the hooks.
struct SolveStateDelete {
    void operator()(SolveState* state) const;
};
struct SolveBlockCursorDelete {
    void operator()(SolveBlockCursor* cursor) const;
};
using SolveStatePtr = std::unique_ptr<SolveState, SolveStateDelete>;
using SolveBlockCursorPtr = std::unique_ptr<SolveBlockCursor, SolveBlockCursorDelete>;

// Null without registered hooks.
SolveStatePtr newSolveState();
SolveBlockCursorPtr newSolveBlockCursor();

} // namespace kesto
