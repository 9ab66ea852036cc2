#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kesto {

class Sprite;

// A named cursor image, shared through SharedPtr.
class Cursor {
public:
    explicit Cursor(std::string name);
    // Deletes the image and forgets the cache entry that named this cursor.
    ~Cursor();

    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    std::string name;
    // The image, owned; null until the cursor's document has loaded.
    Sprite* sprite = nullptr;
};

// The cached cursors by name. The entries are weak: the cache never keeps a
// cursor alive.
std::map<std::string, SharedPtr<Cursor>, std::less<>>& cursorNameMap();
// The image of the cached cursor of that name; null when there is none.
Sprite* findCursorSprite(std::string_view name);

// The cursor state of a pointer: whether it is inside the window, its last
// raw position in logical coordinates, its glow, and the cursors it may show:
// a pickup cursor while it carries a sprite that has one, else a temporary
// cursor, else its base cursor (whose name is the pointer's cursor mode). A
// pending cursor waits for its image and replaces the shown one once it has
// it.
struct PointerCursor {
    bool inside = false;
    IntPoint lastRaw;
    // An alpha byte that is not 0 turns the glow on.
    std::uint32_t glowColour = 0;
    float glowSize = 0.0f;
    // The sprites that have a pickup cursor for this pointer.
    std::map<const Sprite*, SharedPtr<Cursor>> pickupCursors;
    SharedPtr<Cursor> pickupCursor;
    SharedPtr<Cursor> tempCursor;
    SharedPtr<Cursor> pendingTempCursor;
    // The default or mode cursor, and one whose image is still loading.
    SharedPtr<Cursor> baseCursor;
    SharedPtr<Cursor> pendingBaseCursor;

    // The pending base cursor's name, else the base cursor's; empty without one.
    std::string modeName() const;
    // Whether the cursor shown (pickup, else temporary, else base) has an
    // image to draw.
    bool hasImage() const;
    // The pointer presses the sprite: it carries the sprite's pickup cursor,
    // or none.
    void pickUp(const Sprite* sprite);
    // Pending cursors whose images have arrived replace the shown ones.
    void update();
    // Lets go of the temporary and base cursors, pending or shown.
    void releaseCursors();
};
// Steps the animated cursors of every pointer.
void updateCursors();

} // namespace kesto
