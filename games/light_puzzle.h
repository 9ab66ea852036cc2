#pragma once

#include "core/shared_ptr.h"
#include "games/solve_item.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/action_set_ref.h"
#include "script/name_expression.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kesto {

class ActionList;
struct AttachedObject;
struct XmlElement;

namespace solveItems {

// "light_puzzle": a grid of sources, destinations, one-sided mirrors, space
// and walls. Named coloured beams leave their sources, run straight, turn
// at mirrors and must end in their own destinations. Every evaluation
// redraws the beams as pieces attached to the cells, plays a cell's wave
// when a beam first reaches it, and runs a destination's lists when its
// beam connects or disconnects.
class LightPuzzle : public SolveItem {
public:
    // Direction codes; the angles that show them differ (see directionAngle).
    enum Direction : std::int32_t { kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };
    enum class CellKind : std::int32_t { Source = 0, Destination = 1, Mirror = 2, Space = 3, Wall = 4 };
    enum PictureName : std::size_t { kFull, kHalf, kSourcePicture, kDestinationPicture, kMirrorPicture };
    // A mirror whose angle is at no quarter turn blocks every beam.
    static constexpr int kMirrorInTurn = 4;

    struct Cell {
        std::string name;
        CellKind kind = CellKind::Space;
        Sprite* sprite = nullptr;
        SpriteContainer* container = nullptr;
        std::int32_t mirrorDirection = kUp;
        std::string wave;
        bool lit = false;
        bool wasLit = false;
    };
    struct Beam {
        std::int32_t sourceX = -1;
        std::int32_t sourceY = -1;
        std::int32_t destinationX = -1;
        std::int32_t destinationY = -1;
        std::uint32_t color = 0;
        std::int32_t direction = 0;
        bool connected = false;
    };

    LightPuzzle(const XmlElement* element, Layer* layer);
    ~LightPuzzle() override;
    LightPuzzle(const LightPuzzle&) = delete;
    LightPuzzle& operator=(const LightPuzzle&) = delete;

    bool evaluate(Layer* layer, int& total, int& solved) override;
    bool isLoading() override { return false; }

    static float directionAngle(std::int32_t direction);
    // The orientation a mirror sprite's angle gives, kMirrorInTurn off the
    // quarter turns.
    static int mirrorOrientation(float angle);
    // The direction a beam leaves a mirror in, or -1 when the mirror blocks.
    static int reflect(int orientation, std::int32_t travelling);

    std::array<NameExpression, 5> pictureNames;
    ActionSetRef mirrorActionSet;
    ActionListRef solveDestinationActions;
    ActionListRef unsolveDestinationActions;
    Sprite* fullSprite = nullptr;
    Sprite* halfSprite = nullptr;
    SharedPtr<ActionList> solveDestinationList;
    SharedPtr<ActionList> unsolveDestinationList;
    std::vector<std::vector<Cell>> columns;
    std::map<std::string, Beam> beams;
    std::vector<std::pair<Sprite*, AttachedObject*>> painted;
    bool setUp = false;

private:
    int width() const { return static_cast<int>(columns.size()); }
    int height() const { return columns.empty() ? 0 : static_cast<int>(columns.front().size()); }
    Cell& at(int x, int y) { return columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    void readBeams(const XmlElement* cellElement, Cell& cell, int x, int y, Layer* layer);
    void setup(Layer* layer);
    void clearPieces();
    void paint(Cell& cell, std::int32_t direction, Sprite* piece, std::uint32_t color);
    bool trace(const Beam& beam);
};

} // namespace solveItems
} // namespace kesto
