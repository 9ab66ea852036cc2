#pragma once

#include "core/shared_ptr.h"
#include "games/solve_item.h"
#include "scene/script/action_list_ref.h"

#include <array>
#include <cstddef>
#include <vector>

namespace kesto {

class ActionList;
struct EventAddComboMatchArgListType;
struct EventAdvanceComboMatchPuzzleArgListType;
class SpriteSet;
struct XmlElement;

namespace solveItems {

// "combo_match_puzzle": a board of markers showing pieces, a HUD row naming
// the elements of the current combination, and a queue of combinations,
// each a sprite set of the layer. Built, it deals the board so that every
// combination can be completed, fills the rest at random, shuffles the
// queue and resets the game clock with its times. It is solved when the
// queue is empty; its figures replace those of the items before it.
class ComboMatchPuzzle : public SolveItem {
public:
    enum ListName : std::size_t { kSingleElementMatched, kComboCompleted, kAddElementToHud, kNewComboAdded };

    struct MatchSet {
        SpriteSet* pieces = nullptr;
        SpriteSet* markers = nullptr;
        // Dealing takes from the back.
        std::vector<Sprite*> freeMarkers;
        SharedPtr<ActionList> dealActions;
    };

    ComboMatchPuzzle(const XmlElement* element, Layer* layer);
    ~ComboMatchPuzzle() override;
    ComboMatchPuzzle(const ComboMatchPuzzle&) = delete;
    ComboMatchPuzzle& operator=(const ComboMatchPuzzle&) = delete;

    bool evaluate(Layer* layer, int& total, int& solved) override;
    bool isLoading() override { return false; }

    // Renames the first HUD sprite of exactly the sprite's name to show it
    // matched; false when none is open under that name.
    bool matchElement(const Sprite* sprite);
    // Shows the current combination on the HUD.
    void advance(SpriteContainer* layer);

    std::array<ActionListRef, 4> listRefs;
    std::array<SharedPtr<ActionList>, 4> lists;
    std::vector<MatchSet> matchSets;
    // The current combination is the last.
    std::vector<SpriteSet*> comboQueue;
    SpriteSet* hudSet = nullptr;
    int combinationCount = 0;

private:
    void onAddComboMatch(const EventAddComboMatchArgListType& args);
    void onAdvance(const EventAdvanceComboMatchPuzzleArgListType& args);
    void readMatchSet(const XmlElement* element, const XmlElement* puzzle, Layer* layer);
    void deal(Layer* layer);
    bool place(MatchSet& set, Sprite* piece, Layer* layer);

    int addConnection_ = 0;
    int advanceConnection_ = 0;
};

} // namespace solveItems
} // namespace kesto
