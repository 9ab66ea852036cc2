/*
 * Manages shared cursor images and decides which one a pointer shows. The cache finds live cursors
 * by name without owning them, while PointerCursor holds the strong references and swaps a pending
 * cursor in once update() sees its image.
 */
#include "scene/cursor.h"

#include "scene/sprite.h"

#include <utility>

namespace kesto {

Cursor::Cursor(std::string name) : name(std::move(name)) {}

Cursor::~Cursor()
{
    // The last strong owner has already emptied the weak entry.
    auto& cache = cursorNameMap();
    auto entry = cache.find(name);
    // A filled entry belongs to a newer cursor of the same name and must stay.
    if (entry != cache.end() && entry->second.isEmpty())
        cache.erase(entry);
    delete sprite;
}

std::map<std::string, SharedPtr<Cursor>, std::less<>>& cursorNameMap()
{
    static std::map<std::string, SharedPtr<Cursor>, std::less<>> cache;
    return cache;
}

Sprite* findCursorSprite(std::string_view name)
{
    auto& cache = cursorNameMap();
    auto entry = cache.find(name);
    return entry != cache.end() && entry->second ? entry->second->sprite : nullptr;
}

std::string PointerCursor::modeName() const
{
    // The mode changes as soon as a base cursor is pending, even while the old image is still
    // shown.
    if (pendingBaseCursor)
        return pendingBaseCursor->name;
    if (baseCursor)
        return baseCursor->name;
    return std::string();
}

bool PointerCursor::hasImage() const
{
    // The choice looks at the cursors, not their images: a pickup cursor without an image gives
    // false even if the base cursor has one.
    const SharedPtr<Cursor>& shown = pickupCursor ? pickupCursor : tempCursor ? tempCursor : baseCursor;
    return shown && shown->sprite;
}

void PointerCursor::pickUp(const Sprite* sprite)
{
    auto entry = pickupCursors.find(sprite);
    if (entry != pickupCursors.end())
        pickupCursor = entry->second;
    else
        pickupCursor.reset();
}

void PointerCursor::update()
{
    if (pendingTempCursor && pendingTempCursor->sprite) {
        tempCursor = std::move(pendingTempCursor);
        pendingTempCursor.reset();
    }
    if (pendingBaseCursor && pendingBaseCursor->sprite) {
        baseCursor = std::move(pendingBaseCursor);
        pendingBaseCursor.reset();
    }
}

void PointerCursor::releaseCursors()
{
    // Pickup cursors are left alone; pickUp() governs those.
    tempCursor.reset();
    pendingTempCursor.reset();
    baseCursor.reset();
    pendingBaseCursor.reset();
}

void updateCursors() {}

} // namespace kesto
