/*
 * Builds a grid from its element tree. create makes the grid object and, when the grid's sprite is
 * found, read walks the children in document order, handing rows and loose spaces to addCell,
 * pieces to addPiece and rules to readGridRule. Sprites are looked up by path in the grid's layer,
 * and a space or piece whose sprite is not found is left out. The rows counter doubles as the
 * reading position, so the order of the elements decides where a cell lands. Reading declares
 * cells and pieces but links none of them.
 */
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/object_ref.h"
#include "screen_items/grid_control.h"

#include <cstring>

namespace kesto::screenItems {
namespace {

// Deeper rule nodes are left out (and test false), so that neither reading,
// testing nor freeing a damaged tree can exhaust the stack.
constexpr int kMaxGridRuleDepth = 64;

bool gridElementNamed(const XmlElement* element, const char* name)
{
    return std::strcmp(element->name, name) == 0;
}

bool readGridFlag(const XmlElement* element, const char* name)
{
    // Nonzero numbers, negative ones included, read as true.
    std::int32_t value = 0;
    element->readInt(name, value, 0);
    return value != 0;
}

GridControl::RuleNode::Type gridRuleType(const XmlElement* element)
{
    using Node = GridControl::RuleNode;
    static const std::pair<const char*, Node::Type> kTypes[] = {
        {"valid_move", Node::kValidMove}, {"and", Node::kAnd},   {"or", Node::kOr},
        {"column", Node::kColumn},        {"row", Node::kRow},   {"space", Node::kSpace},
    };
    for (const auto& [name, type] : kTypes)
        if (gridElementNamed(element, name))
            return type;
    return Node::kOther;
}

// A node missing from the document stays null and tests false.
std::unique_ptr<GridControl::RuleNode> readGridRule(const XmlElement* element, int depth)
{
    using Node = GridControl::RuleNode;
    // A rule element starts at depth 0, so nodes are built for depths 0 to 63 and a child at depth
    // 64 becomes null.
    if (!element || depth >= kMaxGridRuleDepth)
        return nullptr;
    auto node = std::make_unique<Node>();
    node->type = gridRuleType(element);
    switch (node->type) {
    case Node::kValidMove: {
        const XmlElement* condition = element->firstChild;
        // The condition is the element right after piece_actions, or the first child when there is
        // none. One written before piece_actions is not read, and piece_actions as the last child
        // leaves the condition null, so the rule never holds.
        if (const XmlElement* pieceActions = element->findChild("piece_actions")) {
            node->rowValue.parse(pieceActions->findAttribute("row"));
            node->columnValue.parse(pieceActions->findAttribute("column"));
            node->pieceActions.parse(pieceActions->readText("action_list"), false);
            condition = pieceActions->nextSibling;
        }
        node->left = readGridRule(condition, depth + 1);
        break;
    }
    case Node::kAnd:
    case Node::kOr:
        // Two operands are read and further children are ignored, so a condition of three parts
        // has to be nested, as in and(a, and(b, c)).
        node->left = readGridRule(element->firstChild, depth + 1);
        if (element->firstChild)
            node->right = readGridRule(element->firstChild->nextSibling, depth + 1);
        break;
    case Node::kColumn:
        node->columnValue.parse(element->findAttribute("space"));
        break;
    case Node::kRow:
        node->rowValue.parse(element->findAttribute("space"));
        break;
    case Node::kSpace:
        node->rowValue.parse(element->findAttribute("row"));
        node->columnValue.parse(element->findAttribute("column"));
        node->occupied = readGridFlag(element, "occupied");
        break;
    case Node::kOther:
        break;
    }
    return node;
}

} // namespace

bool GridControl::create(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // A filled slot means the grid was already built; building again would replace the pointer and
    // lose the first one.
    if (*userData)
        return false;
    Sprite* gridSprite = ObjectRef(element->readText("sprite")).resolve(Context{document, nullptr, nullptr});
    auto* grid = new GridControl(gridSprite, document);
    grid->collision = readGridFlag(element, "collision");
    *userData = grid;
    if (gridSprite)
        grid->read(element);
    return false;
}

void GridControl::read(const XmlElement* element)
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (gridElementNamed(child, "row")) {
            readRow(child);
        } else if (gridElementNamed(child, "space")) {
            // A loose space stands in no column, so it gets -1. Its row is that of the last row
            // read before it, or -1 when no row came first.
            addCell(child, rows - 1, -1);
        } else if (gridElementNamed(child, "piece")) {
            addPiece(child);
        } else if (gridElementNamed(child, "rules")) {
            for (const XmlElement* rule = child->firstChild; rule; rule = rule->nextSibling)
                rules.push_back(readGridRule(rule, 0));
        }
    }
}

void GridControl::readRow(const XmlElement* row)
{
    ++rows;
    columns = 0;
    int column = 0;
    for (const XmlElement* child = row->firstChild; child; child = child->nextSibling) {
        ++columns;
        // The column advances even when addCell leaves the space out: if the second of three
        // spaces has no sprite, the others get columns 0 and 2 and no cell stands at 1.
        if (gridElementNamed(child, "space"))
            addCell(child, rows - 1, column++);
    }
}

void GridControl::addCell(const XmlElement* space, int row, int column)
{
    Context inLayer{layer, nullptr, nullptr};
    Sprite* cellSprite = ObjectRef(space->readText("sprite")).resolve(inLayer);
    if (!cellSprite)
        return;
    auto cell = std::make_unique<Cell>();
    cell->sprite = cellSprite;
    cell->block = readGridFlag(space, "block");
    cell->row = row;
    cell->column = column;
    cells.push_back(std::move(cell));
    // Naming a piece here only declares it; the cell's piece stays null until a placement links
    // the two.
    if (space->findAttribute("piece"))
        if (Sprite* pieceSprite = ObjectRef(space->readText("piece")).resolve(inLayer))
            declarePiece(pieceSprite);
}

void GridControl::addPiece(const XmlElement* element)
{
    Sprite* pieceSprite = ObjectRef(element->readText("sprite")).resolve(Context{layer, nullptr, nullptr});
    if (!pieceSprite)
        return;
    // A piece already declared by a space is reused, so this element only adds its collision flag.
    Piece* piece = findPieceBySprite(pieceSprite);
    if (!piece)
        piece = declarePiece(pieceSprite);
    piece->collision = readGridFlag(element, "collision");
}

GridControl::Piece* GridControl::declarePiece(Sprite* pieceSprite)
{
    auto piece = std::make_unique<Piece>();
    piece->sprite = pieceSprite;
    pieces.push_back(std::move(piece));
    // The pointer stays valid as more pieces are added, because the vector moves the owning
    // pointers and not the pieces.
    return pieces.back().get();
}

} // namespace kesto::screenItems
