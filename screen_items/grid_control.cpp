#include "screen_items/grid_control.h"

#include "core/event.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "script/scene_events.h"

#include <cmath>

namespace kesto::screenItems {

GridControl::GridControl(Sprite* gridSprite, SpriteContainer* gridLayer)
    : sprite(gridSprite), layer(gridLayer), attachment_(newAttachedObject(SnapGrid::typeId(), "grid_control", static_cast<SnapGrid*>(this)))
{
    // The sprite may go before the layer: the grid then forgets it, so that it
    // never reaches back into a destroyed sprite.
    attachment_->setDetachedHook([](Sprite*, const AttachedObject* record) {
        auto* grid = static_cast<GridControl*>(static_cast<SnapGrid*>(record->data));
        grid->sprite = nullptr;
        grid->attachment_ = nullptr;
        freeAttachedObject(record);
    });
    destroyingLayerConnection_ =
        Event<EventDestroyingLayerArgListType>::connect([this](const EventDestroyingLayerArgListType& args) {
            if (args.container == layer)
                delete this;
        });
    if (sprite)
        sprite->pushAttached(attachment_);
}

GridControl::~GridControl()
{
    Event<EventDestroyingLayerArgListType>::disconnect(destroyingLayerConnection_);
    if (sprite && attachment_)
        sprite->detach(attachment_);
    else if (attachment_)
        freeAttachedObject(attachment_);
}

GridControl* GridControl::fromSprite(const Sprite* host)
{
    // Boards of no other kind are snap grids, so the first one is the grid.
    return static_cast<GridControl*>(SnapGrid::fromSprite(host));
}

GridControl::Piece* GridControl::findPieceBySprite(const Sprite* pieceSprite) const
{
    for (const auto& piece : pieces)
        if (piece->sprite == pieceSprite)
            return piece.get();
    for (const auto& cell : cells)
        if (cell->sprite == pieceSprite && cell->piece)
            return cell->piece;
    return nullptr;
}

bool GridControl::isValidMove(const Piece* piece, const Cell& target) const
{
    if (!piece)
        return !target.piece;
    return piece->cell == &target || (!target.block && !target.piece);
}

Sprite* GridControl::nearestValidCell(KestoPoint point, Sprite* pieceSprite, SpriteContainer** outLayer) const
{
    if (outLayer)
        *outLayer = layer;
    KestoPoint local = layer ? layer->fromScreen(point) : point;
    const Piece* piece = findPieceBySprite(pieceSprite);
    const Cell* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& cell : cells) {
        if (!cell->sprite || !isValidMove(piece, *cell))
            continue;
        float distance =
            std::fabs(cell->sprite->location.x - local.x) + std::fabs(cell->sprite->location.y - local.y);
        if (!nearest || distance < nearestDistance) {
            nearest = cell.get();
            nearestDistance = distance;
        }
    }
    return nearest ? nearest->sprite : pieceSprite;
}

} // namespace kesto::screenItems
