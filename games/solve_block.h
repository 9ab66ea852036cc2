#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/name_expression.h"

#include <string>
#include <vector>

namespace kesto {

class Layer;
class SolveItem;
struct SolveBlockCursor;
struct XmlElement;

// One stage of a solve state: passed when bypassed by its flag at its first
// visit, or once all its items are solved. Its bypass, start and solve lists
// each run at most once. Owns its items.
class SolveBlock {
public:
    // Reads "bypass_flag" and "name", then tells the active profile's
    // sections that the block was built.
    SolveBlock(const XmlElement* element, Layer* layer);
    ~SolveBlock();

    SolveBlock(const SolveBlock&) = delete;
    SolveBlock& operator=(const SolveBlock&) = delete;

    // True when the block is passed; the first visit tests the bypass, or
    // else starts the block.
    bool step(SolveBlockCursor& cursor, Layer* layer);
    // Once, at the first visit: whether the flag bypasses the block (its
    // bypass list then runs); the bypass list is dropped either way.
    bool checkBypass(Layer* layer);
    void start(Layer* layer);
    // Every item, none skipped; true when all are solved (a block without
    // items is). Solved runs the solve list once.
    bool evaluate(Layer* layer);

    std::vector<SolveItem*> items;
    SharedPtr<ActionList> bypassActions;
    SharedPtr<ActionList> solveActions;
    SharedPtr<ActionList> startActions;
    NameExpression bypassFlag;
    std::string name;
};

} // namespace kesto
