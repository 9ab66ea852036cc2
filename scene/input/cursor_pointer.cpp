// The slots of a pointer's cursor state: which cursor it shows, and how
// pending cursors take over once their images are there.

#include "core/clock.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/sprites/sprite.h"

#include <utility>

namespace kesto {
namespace {

// A pending cursor takes over the shown slot once it has an image.
void promoteWhenShown(SharedPtr<Cursor>& pending, SharedPtr<Cursor>& shown)
{
    if (pending && pending->sprite) {
        shown = std::move(pending);
        pending.reset();
    }
}

// A cursor without an image yet waits in the pending slot and the shown one
// stays; otherwise it (or none) is shown at once and the pending slot is
// emptied. True when the shown slot was set.
bool takeCursor(SharedPtr<Cursor> cursor, SharedPtr<Cursor>& pending, SharedPtr<Cursor>& shown)
{
    if (cursor && !cursor->sprite) {
        pending = std::move(cursor);
        return false;
    }
    shown = std::move(cursor);
    pending.reset();
    return true;
}

} // namespace

std::string PointerCursor::modeName() const
{
    if (pendingBaseCursor)
        return pendingBaseCursor->name;
    if (baseCursor)
        return baseCursor->name;
    return std::string();
}

const SharedPtr<Cursor>& PointerCursor::chosenCursor() const
{
    return pickupCursor ? pickupCursor : tempCursor ? tempCursor : baseCursor;
}

bool PointerCursor::hasImage() const
{
    const SharedPtr<Cursor>& chosen = chosenCursor();
    return chosen && chosen->sprite;
}

void PointerCursor::setDefaultCursor(const std::string& name)
{
    if (takeCursor(getCursor(name), pendingBaseCursor, baseCursor))
        releaseTempCursors();
}

void PointerCursor::setMode(const Sprite* sprite, const SpriteContainer* container)
{
    if (!sprite)
        return;
    std::uint32_t width = container ? container->width : 0;
    std::uint32_t height = container ? container->height : 0;
    baseCursor = SharedPtr<Cursor>(new Cursor(sprite->name, sprite->clone(Clock::get("")), width, height));
    pendingBaseCursor.reset();
    releaseTempCursors();
}

void PointerCursor::setTempCursor(const std::string& name)
{
    takeCursor(getCursor(name), pendingTempCursor, tempCursor);
}

void PointerCursor::update()
{
    promoteWhenShown(pendingTempCursor, tempCursor);
    promoteWhenShown(pendingBaseCursor, baseCursor);
    if (pickupCursor)
        pickupCursor->updateImage();
}

void PointerCursor::releaseTempCursors()
{
    tempCursor.reset();
    pendingTempCursor.reset();
}

void PointerCursor::releaseCursors()
{
    releaseTempCursors();
    baseCursor.reset();
    pendingBaseCursor.reset();
}

} // namespace kesto
