#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"
#include "scene/sprites/attached_object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace kesto {

class Sprite;
class SpriteContainer;
struct XmlElement;

// A named cursor image, shared through SharedPtr: loaded from the cursor
// document "kesto_win\cursors\<name>.kcu", or made from a copy of a scene
// sprite for a cursor mode.
class Cursor {
public:
    // A cursor of the document of that name, requested at once. A document
    // that cannot be requested or read leaves the cursor without an image.
    explicit Cursor(std::string name);
    // A mode cursor: takes over the image (possibly null), drawn in a space
    // of the given size (0 x 0: the view area's own).
    Cursor(std::string name, Sprite* image, std::uint32_t spaceWidth, std::uint32_t spaceHeight);
    // A cursor of a document leaves the cache and cancels a request still
    // outstanding; the image is deleted.
    ~Cursor();

    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Reads the document once it is there; true while the cursor is not
    // ready: its document is still pending or its image still loading.
    bool loadStep();
    // loadStep, then, once the image has loaded, its attached records are
    // refreshed and it steps.
    void updateImage();

    std::string name;
    // The image, owned; null until the document has been read.
    Sprite* sprite = nullptr;
    // Added to the pointer's position where the image is drawn.
    std::int32_t anchorX = 0;
    std::int32_t anchorY = 0;
    // When both are set, the cursor is drawn in a space of this size.
    std::uint32_t layerWidth = 0;
    std::uint32_t layerHeight = 0;
    // The document is requested and not yet read.
    bool loading = false;
    bool fromFile = false;

private:
    std::string documentPath() const;
    void readDocument(const XmlElement* root);
};

// The cursor state of a pointer: whether it is inside the window, its last
// raw position in logical coordinates, its glow, and the cursors it may show:
// a pickup cursor while it carries a sprite that has one, else a temporary
// cursor, else its base cursor (the default or mode cursor, whose name is the
// pointer's cursor mode). A pending cursor waits for its image and replaces
// the shown one at the first update once it has one.
class PointerCursor {
public:
    PointerCursor();
    // Takes the pickup hook off every sprite that has a pickup cursor.
    ~PointerCursor();

    // The hook hung on sprites refers to this object.
    PointerCursor(const PointerCursor&) = delete;
    PointerCursor& operator=(const PointerCursor&) = delete;

    // The pending base cursor's name, else the base cursor's; empty without one.
    std::string modeName() const;
    // Whether the cursor draw would choose (pickup, else temporary, else
    // base) has an image.
    bool hasImage() const;

    // The cursor of that name becomes the base cursor, pending while its
    // image loads; the temporary cursors go once it is shown. No cursor of
    // that name lets go of the temporary and base cursors.
    void setDefaultCursor(const std::string& name);
    // A copy of the sprite, in a space of the container's size, becomes the
    // base cursor at once; the temporary and pending cursors go.
    void setMode(const Sprite* sprite, const SpriteContainer* container);
    // The cursor of that name becomes the temporary cursor, pending while its
    // image loads; no cursor of that name lets go of the temporary cursors.
    void setTempCursor(const std::string& name);
    // Pressing the sprite will carry the cursor of that name.
    void setPickupCursor(const std::string& name, Sprite* sprite);
    void removePickupCursor(Sprite* sprite);
    // The pointer presses the sprite: it carries the sprite's pickup cursor,
    // or none.
    void pickUp(const Sprite* sprite);
    // Every tick: pending cursors whose images have arrived replace the shown
    // ones, and the carried cursor's image steps.
    void update();
    // Draws the cursor chosen at the pointer's position, in the view area or
    // in the cursor's own space.
    void draw();
    // Lets go of the temporary cursors, pending or shown, so the base cursor
    // shows again.
    void releaseTempCursors();
    // Lets go of the temporary and base cursors, pending or shown (the
    // pointer's reset).
    void releaseCursors();

    bool inside = false;
    IntPoint lastRaw;
    // An alpha byte that is not 0 turns the glow on: it replaces the image's
    // own glow while the cursor is drawn.
    std::uint32_t glowColour = 0;
    float glowSize = 0.0f;
    // The sprites that have a pickup cursor for this pointer; each carries
    // pickupHook.
    std::map<Sprite*, SharedPtr<Cursor>, std::less<>> pickupCursors;
    // One record hung on every sprite of pickupCursors: it steps the sprite's
    // pickup cursor, draws it where the sprite lies while it is not carried,
    // and forgets the sprite when it leaves.
    AttachedObject pickupHook;
    SharedPtr<Cursor> pickupCursor;
    SharedPtr<Cursor> tempCursor;
    SharedPtr<Cursor> pendingTempCursor;
    SharedPtr<Cursor> baseCursor;
    SharedPtr<Cursor> pendingBaseCursor;

private:
    // The pickup cursor, else the temporary, else the base cursor.
    const SharedPtr<Cursor>& chosenCursor() const;
    void armPickupHook();
    void onPickupSpriteDetached(Sprite* sprite);
    void drawPickupCursorAt(const Sprite* sprite);
};

} // namespace kesto
