#pragma once

#include "games/solve_item.h"

#include <map>
#include <string>
#include <vector>

namespace kesto {

struct EventRotateSideMatchArgListType;
class MarkerSprite;
struct XmlElement;

namespace solveItems {

// "side_match_puzzle": pieces that turn in place, each with a ring of sides
// showing typed contents; solved when every linked side of every piece
// shows the type of its partner. Border sides are fixed partners only. The
// puzzle counts no targets, so solve displays leave it out.
class SideMatchPuzzle : public SolveItem {
public:
    struct SideContent {
        Sprite* sprite = nullptr;
        std::string type;
    };
    struct Side {
        MarkerSprite* marker = nullptr;
        SideContent content;
        Side* linked = nullptr;
        std::string link;
    };
    struct Piece {
        Sprite* sprite = nullptr;
        std::vector<Side> sides;
    };

    // References resolve once, in the layer.
    SideMatchPuzzle(const XmlElement* element, Layer* layer);
    ~SideMatchPuzzle() override;
    SideMatchPuzzle(const SideMatchPuzzle&) = delete;
    SideMatchPuzzle& operator=(const SideMatchPuzzle&) = delete;

    bool evaluate(Layer* layer, int& total, int& solved) override;
    bool isLoading() override { return false; }

    // Moves each side's content on to the next side of the piece, the last
    // one's to the first, and places the content sprites at their new
    // sides' markers.
    static void turn(Piece& piece);

    std::vector<Piece> pieces;
    std::vector<Side> border;
    // Every side under its marker's name; sides live in `pieces` and
    // `border`, whose storage is reserved before any side is entered.
    std::map<std::string, Side*, std::less<>> sidesByMarker;

private:
    void onRotate(const EventRotateSideMatchArgListType& args);
    void enter(Side& side);

    int rotateConnection_ = 0;
};

} // namespace solveItems
} // namespace kesto
