// Pickup cursors: a sprite may name the cursor a pointer shows while it
// carries the sprite. Until it is carried, the sprite shows that cursor's
// image where it lies.

#include "core/float_convert.h"
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/sprites/sprite.h"

#include <utility>
#include <vector>

namespace kesto {
namespace {

int pickupHookTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

PointerCursor* ownerOf(const AttachedObject* record)
{
    return static_cast<PointerCursor*>(record->data);
}

} // namespace

PointerCursor::PointerCursor() : pickupHook(pickupHookTypeId(), std::string(), this)
{
    pickupHook.setRefreshHook([](Sprite* host, const AttachedObject* record) {
        auto& entries = ownerOf(record)->pickupCursors;
        auto entry = entries.find(host);
        if (entry != entries.end())
            entry->second->updateImage();
    });
    pickupHook.setAfterDrawHook(
        [](Sprite* host, const AttachedObject* record) { ownerOf(record)->drawPickupCursorAt(host); });
    armPickupHook();
}

PointerCursor::~PointerCursor()
{
    while (!pickupCursors.empty())
        removePickupCursor(pickupCursors.begin()->first);
    releaseCursors();
    pickupCursor.reset();
}

// A sprite takes the detached hook out of a record as it lets go of it, since
// most records end there. This one serves every sprite of the map, so it arms
// itself again each time.
void PointerCursor::armPickupHook()
{
    pickupHook.setDetachedHook(
        [](Sprite* host, const AttachedObject* record) { ownerOf(record)->onPickupSpriteDetached(host); });
}

void PointerCursor::onPickupSpriteDetached(Sprite* sprite)
{
    armPickupHook();
    auto entry = pickupCursors.find(sprite);
    if (entry == pickupCursors.end())
        return;
    if (pickupCursor == entry->second)
        pickupCursor.reset();
    pickupCursors.erase(entry);
}

void PointerCursor::setPickupCursor(const std::string& name, Sprite* sprite)
{
    if (!sprite)
        return;
    SharedPtr<Cursor> cursor = getCursor(name);
    if (!cursor)
        return;
    auto [entry, added] = pickupCursors.try_emplace(sprite, cursor);
    if (added)
        sprite->pushAttached(&pickupHook);
    else
        entry->second = std::move(cursor);
}

void PointerCursor::removePickupCursor(Sprite* sprite)
{
    auto entry = pickupCursors.find(sprite);
    if (entry == pickupCursors.end())
        return;
    if (pickupCursor == entry->second)
        pickupCursor.reset();
    // The detached hook erases the entry.
    if (!sprite->detach(&pickupHook))
        pickupCursors.erase(entry);
}

void PointerCursor::pickUp(const Sprite* sprite)
{
    auto entry = pickupCursors.find(sprite);
    if (entry != pickupCursors.end())
        pickupCursor = entry->second;
    else
        pickupCursor.reset();
}

// The image is drawn in the sprite's own view, at the sprite's location
// (truncated to whole units) moved by the cursor's anchor.
void PointerCursor::drawPickupCursorAt(const Sprite* sprite)
{
    auto entry = pickupCursors.find(sprite);
    if (entry == pickupCursors.end() || entry->second == pickupCursor)
        return;
    Cursor& cursor = *entry->second;
    if (!cursor.sprite)
        return;
    cursor.sprite->location.x = static_cast<float>(floatToInt(sprite->location.x) + std::int64_t{cursor.anchorX});
    cursor.sprite->location.y = static_cast<float>(floatToInt(sprite->location.y) + std::int64_t{cursor.anchorY});
    cursor.sprite->draw();
}

} // namespace kesto
