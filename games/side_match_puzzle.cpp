/*
 * Builds a puzzle of pieces with rings of sides, turns a piece when a rotate event carries its
 * sprite, and tells whether linked sides agree. The constructor enters border and piece sides by
 * marker name and only then looks up partners, so a link may name a side read later. Turning moves
 * contents while markers and links stay with their sides, so evaluate always compares what the
 * sides hold now. Links are raw pointers into the side vectors, which must not reallocate once
 * their sides are entered.
 */
#include "games/side_match_puzzle.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "games/puzzle_events.h"
#include "scene/containers/layer.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/marker_sprite.h"
#include "script/context.h"

#include <cstddef>

namespace kesto::solveItems {
namespace {

// Counts child elements of any name, just as the constructor's loops visit them, so the reserved
// capacity covers every side or piece appended. A missing element gives 0.
std::size_t sideChildCount(const XmlElement* element)
{
    std::size_t count = 0;
    for (const XmlElement* child = element ? element->firstChild : nullptr; child; child = child->nextSibling)
        ++count;
    return count;
}

// Unresolved sprites stay null; a side without a marker has no place and
// no name to be linked by.
SideMatchPuzzle::Side readMatchSide(const XmlElement* element, const Context& inLayer)
{
    SideMatchPuzzle::Side side;
    Sprite* marker = ObjectRef(element->readText("mark"), MarkerSprite::registeredKindId()).resolveTyped(inLayer);
    side.marker = dynamic_cast<MarkerSprite*>(marker);
    side.content.sprite = ObjectRef(element->readText("sprite")).resolve(inLayer);
    side.content.type = element->readText("type");
    side.link = element->readText("link");
    return side;
}

} // namespace

SideMatchPuzzle::SideMatchPuzzle(const XmlElement* element, Layer* layer)
{
    Event<EventRotateSideMatchArgListType>::connect(this, &SideMatchPuzzle::onRotate, rotateConnection_);
    const Context inLayer{layer};
    const XmlElement* borderElement = element->findChild("border");
    border.reserve(sideChildCount(borderElement));
    for (const XmlElement* child = borderElement ? borderElement->firstChild : nullptr; child;
         child = child->nextSibling) {
        Side& side = border.emplace_back(readMatchSide(child, inLayer));
        if (side.marker)
            side.marker->setMarked(ObjectRef(child->readText("sprite")).resolve(inLayer));
        enter(side);
    }
    const XmlElement* piecesElement = element->findChild("pieces");
    pieces.reserve(sideChildCount(piecesElement));
    for (const XmlElement* child = piecesElement ? piecesElement->firstChild : nullptr; child;
         child = child->nextSibling) {
        Piece& piece = pieces.emplace_back();
        piece.sprite = ObjectRef(child->readText("sprite")).resolve(inLayer);
        piece.sides.reserve(sideChildCount(child));
        for (const XmlElement* sideElement = child->firstChild; sideElement; sideElement = sideElement->nextSibling)
            enter(piece.sides.emplace_back(readMatchSide(sideElement, inLayer)));
    }
    // Of two sides whose markers share a name, only the one entered last is in the map. A side
    // that is not in it keeps a null partner, which evaluate passes over.
    for (auto& [name, side] : sidesByMarker) {
        if (side->link.empty())
            continue;
        auto partner = sidesByMarker.find(side->link);
        side->linked = partner == sidesByMarker.end() ? nullptr : partner->second;
    }
}

SideMatchPuzzle::~SideMatchPuzzle()
{
    Event<EventRotateSideMatchArgListType>::disconnect(rotateConnection_);
}

void SideMatchPuzzle::enter(Side& side)
{
    if (side.marker)
        sidesByMarker[side.marker->name] = &side;
}

bool SideMatchPuzzle::evaluate(Layer*, int&, int&)
{
    // Only links held by piece sides are tested, so a link on a border side has no effect here.
    // Without linked sides the puzzle is solved.
    for (const Piece& piece : pieces)
        for (const Side& side : piece.sides)
            if (side.linked && side.content.type != side.linked->content.type)
                return false;
    return true;
}

void SideMatchPuzzle::turn(Piece& piece)
{
    std::vector<Side>& sides = piece.sides;
    if (sides.empty())
        return;
    // Works from the back so that each content is read before it is overwritten: types A, B, C
    // become C, A, B, with C held in carried meanwhile.
    SideContent carried = std::move(sides.back().content);
    for (std::size_t index = sides.size() - 1; index > 0; --index)
        sides[index].content = std::move(sides[index - 1].content);
    sides.front().content = std::move(carried);
    for (Side& side : sides)
        if (side.content.sprite && side.marker)
            side.content.sprite->location = side.marker->location;
}

void SideMatchPuzzle::onRotate(const EventRotateSideMatchArgListType& args)
{
    // A rotate whose path found nothing must not turn pieces whose own
    // sprite is missing.
    if (!args.sprite)
        return;
    for (Piece& piece : pieces)
        if (piece.sprite == args.sprite)
            turn(piece);
}

} // namespace kesto::solveItems
