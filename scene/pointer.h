#pragma once

#include "scene/cursor.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class Sprite;

// One contact of the player with the scene: the mouse, or one finger.
class Pointer {
public:
    bool active = false;
    std::string kind;
    PointerCursor cursor;
    bool drawCursor = true;
    std::set<int> heldButtons;

    // Client pixels of the window.
    void move(int windowX, int windowY);
    void press(int button);
    void release(int button);
    // Ends a touch contact (always after its release): the pointer becomes
    // free for the next contact.
    void cancel();
    // Every tick.
    void update();
    bool hasCursorImage() const { return cursor.hasImage(); }

private:
    void reset();
};

// An inactive pointer reused, else a new one; null when the list already
// holds the limit.
Pointer* createPointer(const std::string& kind);
std::vector<std::unique_ptr<Pointer>>& pointerList();
// The first pointer of the list whose kind matches the wildcard pattern; null
// for an empty pattern or no match.
Pointer* findPointer(std::string_view pattern);
// The text split at each '|': the first piece that finds a pointer gives it.
Pointer* findPointerInList(std::string_view text);
// The maximum number of pointers ("limit" of the "pointer" section).
unsigned& pointerLimit();
// Button ids: "mouse_left" 1, "mouse_middle" 2, "mouse_right" 3, "touch" 4;
// 0 for other names.
int pointerButtonId(const std::string& name);

// Has every pointer whose last press was on the sprite restart its tracking
// of the sprite's action set (after the sprite's enabled flag, action set or
// visibility changed).
void refreshPointersOverSprite(Sprite* sprite);

// Mouse and touch contacts: stepped every tick, their cursors drawn last.
void updatePointers();
void drawPointerCursors();

} // namespace kesto
