/*
 * Beams of light are followed cell by cell over a board, drawn as attached sprite clones, and the
 * puzzle is solved when each beam reaches its own destination. The constructor reads the columns
 * and pairs beam ends by name; sprites are looked up at the first evaluation, in setup. Every
 * evaluation then clears the old pieces, traces all beams with the mirrors' present angles, and
 * runs an action list for each beam whose connection changed. Board coordinates count x from the
 * first column and y downwards from each column's first cell.
 */
#include "games/light_puzzle.h"

#include "core/angles.h"
#include "core/xml_element.h"
#include "platform/audio/wave.h"
#include "scene/containers/color_attribute.h"
#include "scene/containers/layer.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/marker_sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <cmath>
#include <string_view>

namespace kesto::solveItems {
namespace {

// The order must match pictureNames and the indices kFull, kHalf and so on that setup uses, since
// names are stored by position.
constexpr const char* kLightPictureAttributes[] = {"full", "half", "source", "destination", "mirror"};

// A missing type means space, while a type that is present but not recognised becomes a
// destination.
LightPuzzle::CellKind parseLightCellKind(const XmlElement* element)
{
    if (!element->findAttribute("type"))
        return LightPuzzle::CellKind::Space;
    std::string type = element->readText("type");
    if (type == "source")
        return LightPuzzle::CellKind::Source;
    if (type == "mirror")
        return LightPuzzle::CellKind::Mirror;
    if (type == "space")
        return LightPuzzle::CellKind::Space;
    if (type == "wall")
        return LightPuzzle::CellKind::Wall;
    return LightPuzzle::CellKind::Destination;
}

// Any text other than the three tested means left. Mirrors replace a missing attribute with "up"
// before calling this; beams do not.
std::int32_t parseBeamDirection(std::string_view text)
{
    if (text == "up")
        return LightPuzzle::kUp;
    if (text == "down")
        return LightPuzzle::kDown;
    if (text == "right")
        return LightPuzzle::kRight;
    return LightPuzzle::kLeft;
}

// The table is indexed in the order up, down, right, left, and the mask keeps the index within its
// four entries.
std::int32_t oppositeBeamDirection(std::int32_t direction)
{
    constexpr std::int32_t kOpposite[] = {LightPuzzle::kDown, LightPuzzle::kUp, LightPuzzle::kLeft,
                                          LightPuzzle::kRight};
    return kOpposite[direction & 3];
}

// A cell sprite that is not a marker keeps its own look.
void markCell(Sprite* cell, Sprite* picture)
{
    if (auto* marker = dynamic_cast<MarkerSprite*>(cell))
        marker->setMarked(picture);
}

} // namespace

LightPuzzle::LightPuzzle(const XmlElement* element, Layer* layer)
    : mirrorActionSet(element->readText("mirror_action_set"), true),
      solveDestinationActions(element->readText("solve_destination_actions"), true),
      unsolveDestinationActions(element->readText("unsolve_destination_actions"), true)
{
    for (std::size_t index = 0; index < pictureNames.size(); ++index)
        pictureNames[index].parse(element->readText(kLightPictureAttributes[index]));
    int x = 0;
    for (const XmlElement* column = element->firstChild; column; column = column->nextSibling, ++x) {
        std::vector<Cell>& cells = columns.emplace_back();
        int y = 0;
        for (const XmlElement* cellElement = column->firstChild; cellElement;
             cellElement = cellElement->nextSibling, ++y) {
            Cell& cell = cells.emplace_back();
            cell.name = cellElement->readText("name");
            cell.kind = parseLightCellKind(cellElement);
            std::string direction = cellElement->findAttribute("direction") ? cellElement->readText("direction") : "up";
            cell.mirrorDirection = parseBeamDirection(direction);
            cell.wave = cellElement->readText("wave");
            readBeams(cellElement, cell, x, y, layer);
        }
    }
    // The first column gives the height: longer columns lose their extra
    // cells (and the beams named there start or end nowhere), shorter ones
    // are filled with space.
    for (std::vector<Cell>& cells : columns)
        cells.resize(static_cast<std::size_t>(height()));
    // A coordinate of -1 marks an end that is not on the board: trace refuses such a source, and
    // evaluate runs no actions for such a destination. With a height of 3, a source read at y = 3
    // is dropped this way.
    for (auto& [name, beam] : beams) {
        if (beam.sourceY >= height())
            beam.sourceX = beam.sourceY = -1;
        if (beam.destinationY >= height())
            beam.destinationX = beam.destinationY = -1;
    }
}

LightPuzzle::~LightPuzzle() = default;

void LightPuzzle::readBeams(const XmlElement* cellElement, Cell& cell, int x, int y, Layer* layer)
{
    if (cell.kind != CellKind::Source && cell.kind != CellKind::Destination)
        return;
    for (const XmlElement* child = cellElement->firstChild; child; child = child->nextSibling) {
        // The name is the key, so a source and a destination fill the same beam whichever is read
        // first. A second cell of the same kind naming it overwrites the earlier end.
        Beam& beam = beams[child->readText("name")];
        if (cell.kind == CellKind::Destination) {
            beam.destinationX = x;
            beam.destinationY = y;
            continue;
        }
        beam.sourceX = x;
        beam.sourceY = y;
        beam.color = readColor(*child, "color", Context{layer}, 0xFFFFFFFFu);
        beam.direction = parseBeamDirection(child->readText("direction"));
    }
}

float LightPuzzle::directionAngle(std::int32_t direction)
{
    constexpr float kAngles[] = {0.0f, kPi, kPi / 2.0f, 3.0f * kPi / 2.0f};
    return kAngles[direction & 3];
}

int LightPuzzle::mirrorOrientation(float angle)
{
    constexpr float kTolerance = 0.001f;
    auto near = [angle](float quarter) { return std::fabs(angle - quarter) <= kTolerance; };
    if (near(0.0f) || near(kTwoPi))
        return 0;
    if (near(kPi))
        return 1;
    if (near(kPi / 2.0f))
        return 2;
    if (near(3.0f * kPi / 2.0f))
        return 3;
    return kMirrorInTurn;
}

int LightPuzzle::reflect(int orientation, std::int32_t travelling)
{
    // By orientation, then by the direction travelled: up, down, right, left.
    constexpr int kBlocked = -1;
    // Each orientation turns two directions and blocks the other two. In orientation 0 a beam
    // going up leaves to the right, and the reverse path, going left, leaves downwards; every row
    // needs this symmetry for beams to be reversible.
    constexpr int kTable[4][4] = {
        {kRight, kBlocked, kBlocked, kDown},
        {kBlocked, kLeft, kUp, kBlocked},
        {kLeft, kBlocked, kDown, kBlocked},
        {kBlocked, kRight, kBlocked, kUp},
    };
    if (orientation < 0 || orientation > 3 || travelling < 0 || travelling > 3)
        return kBlocked;
    return kTable[orientation][travelling];
}

// Runs once: a "full" or "half" name that finds no sprite leaves the pieces
// undrawn instead of setting up again at every evaluation.
void LightPuzzle::setup(Layer* layer)
{
    setUp = true;
    const Context inLayer{layer};
    std::array<Sprite*, 5> pictures{};
    for (std::size_t index = 0; index < pictures.size(); ++index)
        pictures[index] = layer->findSprite(pictureNames[index].expand(layer, "", ""));
    fullSprite = pictures[kFull];
    halfSprite = pictures[kHalf];
    const SharedPtr<ActionSet>& mirrorSet = mirrorActionSet.resolve(inLayer);
    for (std::vector<Cell>& cells : columns)
        for (Cell& cell : cells) {
            if (!cell.name.empty())
                cell.sprite = ObjectRef(cell.name).resolve(inLayer, &cell.container);
            // The name has served its single lookup. A cell whose sprite was not found stays in
            // play: beams still cross a space, though nothing is drawn there.
            cell.name.clear();
            if (!cell.sprite)
                continue;
            if (cell.kind == CellKind::Source)
                markCell(cell.sprite, pictures[kSourcePicture]);
            else if (cell.kind == CellKind::Destination)
                markCell(cell.sprite, pictures[kDestinationPicture]);
            else if (cell.kind == CellKind::Mirror) {
                markCell(cell.sprite, pictures[kMirrorPicture]);
                // This sets just the starting angle; trace reads the sprite's angle afresh, so
                // turning the mirror later redirects the beam.
                cell.sprite->angle = directionAngle(cell.mirrorDirection);
                cell.sprite->setActionSet(mirrorSet);
            }
        }
    solveDestinationList = solveDestinationActions.resolveUnlessEmpty(inLayer);
    unsolveDestinationList = unsolveDestinationActions.resolveUnlessEmpty(inLayer);
}

// Must run before the beams are traced: it detaches the previous pieces and moves lit to wasLit,
// which paint needs to tell newly lit cells from those lit before.
void LightPuzzle::clearPieces()
{
    for (auto& [cellSprite, record] : painted)
        cellSprite->detach(record);
    painted.clear();
    for (std::vector<Cell>& cells : columns)
        for (Cell& cell : cells) {
            cell.wasLit = cell.lit;
            cell.lit = false;
        }
}

void LightPuzzle::paint(Cell& cell, std::int32_t direction, Sprite* piece, std::uint32_t color)
{
    // Without a picture or a cell sprite the drawing is skipped, but the cell is still marked as
    // lit below.
    if (piece && cell.sprite) {
        if (Sprite* clone = piece->clone(cell.sprite->clock)) {
            clone->angle = directionAngle(direction);
            clone->color = color;
            // The attachment record is kept with its cell sprite because clearPieces needs both to
            // detach the clone.
            painted.emplace_back(cell.sprite, cell.sprite->attachSprite(clone, "", false));
        }
    }
    // The wave plays only when the cell was dark in the previous evaluation and no beam has lit it
    // in this one, so crossing beams or a mirror's two halves sound once.
    if (!cell.lit && !cell.wasLit && !cell.wave.empty())
        playWave(cell.wave);
    cell.lit = true;
}

// Reflections are reversible, so a beam cannot circle for ever; the step
// bound only guards against data that breaks that.
bool LightPuzzle::trace(const Beam& beam)
{
    if (beam.sourceX < 0 || beam.sourceX >= width() || beam.sourceY < 0 || beam.sourceY >= height())
        return false;
    int x = beam.sourceX, y = beam.sourceY;
    std::int32_t direction = beam.direction;
    paint(at(x, y), direction, halfSprite, beam.color);
    // A cell can be entered in four directions, so a board of 5 by 4 allows 80 steps.
    const long maxSteps = 4L * width() * height();
    for (long step = 0; step < maxSteps; ++step) {
        x += direction == kRight ? 1 : direction == kLeft ? -1 : 0;
        y += direction == kDown ? 1 : direction == kUp ? -1 : 0;
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return false;
        Cell& cell = at(x, y);
        switch (cell.kind) {
        case CellKind::Space:
            paint(cell, direction, fullSprite, beam.color);
            continue;
        case CellKind::Mirror: {
            // A mirror without a sprite is treated like one between orientations: the beam ends
            // before it and the cell stays unlit.
            int turned = reflect(cell.sprite ? mirrorOrientation(cell.sprite->angle) : kMirrorInTurn, direction);
            if (turned < 0)
                return false;
            // A mirror shows two halves, one facing back to where the beam came from and one
            // facing its way out. Going up into orientation 0, these point down and right.
            paint(cell, oppositeBeamDirection(direction), halfSprite, beam.color);
            paint(cell, turned, halfSprite, beam.color);
            direction = turned;
            continue;
        }
        case CellKind::Destination:
            paint(cell, oppositeBeamDirection(direction), halfSprite, beam.color);
            // Any destination stops the beam, but only the beam's own one connects it.
            return x == beam.destinationX && y == beam.destinationY;
        case CellKind::Source:
        case CellKind::Wall:
            paint(cell, oppositeBeamDirection(direction), halfSprite, beam.color);
            return false;
        }
    }
    return false;
}

bool LightPuzzle::evaluate(Layer* layer, int& total, int& solved)
{
    ++total;
    if (!setUp)
        setup(layer);
    clearPieces();
    bool all = true;
    for (auto& [name, beam] : beams) {
        // The trace is kept out of the && below, which would skip it after the first failure and
        // leave the remaining beams undrawn.
        bool connected = trace(beam);
        all = all && connected;
        // Actions run on a change alone, so evaluating an unchanged board does not repeat them.
        if (connected == beam.connected)
            continue;
        // The new state is stored even when no list or destination exists to act on.
        beam.connected = connected;
        const SharedPtr<ActionList>& list = connected ? solveDestinationList : unsolveDestinationList;
        if (!list || beam.destinationX < 0)
            continue;
        Cell& destination = at(beam.destinationX, beam.destinationY);
        if (destination.sprite)
            runActionList(Context{destination.container, destination.sprite}, nullptr, nullptr, list, nullptr);
    }
    if (!all)
        return false;
    // The whole board is one target: two of three beams connected add nothing to solved. A board
    // without beams counts as solved.
    ++solved;
    return true;
}

} // namespace kesto::solveItems
