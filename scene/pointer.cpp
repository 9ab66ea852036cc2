/*
 * Keeps the pointers in one process-wide list and steps and draws them from there. createPointer()
 * takes an inactive pointer before it makes a new one, and reset() makes a pointer inactive
 * without deleting it, so its address stays valid for reuse.
 */
#include "scene/pointer.h"

#include "actions/matches_wildcard.h"
#include "core/app.h"
#include "scene/cursor_cache.h"

namespace kesto {

std::vector<std::unique_ptr<Pointer>>& pointerList()
{
    static std::vector<std::unique_ptr<Pointer>> list;
    return list;
}

unsigned& pointerLimit()
{
    static unsigned limit = 1;
    return limit;
}

Pointer* findPointer(std::string_view pattern)
{
    // An unused pointer has an empty kind as well, so an empty pattern must not get as far as the
    // comparison.
    if (pattern.empty())
        return nullptr;
    for (auto& pointer : pointerList())
        if (matchesWildcard(pattern, pointer->kind))
            return pointer.get();
    return nullptr;
}

Pointer* findPointerInList(std::string_view text)
{
    for (;;) {
        // For "pen|mouse*" the whole list is searched for "pen" first and for "mouse*" only after
        // that, so the order of the patterns outweighs the order of the pointers. Without a bar,
        // substr() takes all the text that is left.
        std::size_t bar = text.find('|');
        if (Pointer* pointer = findPointer(text.substr(0, bar)))
            return pointer;
        if (bar == std::string_view::npos)
            return nullptr;
        text.remove_prefix(bar + 1);
    }
}

int pointerButtonId(const std::string& name)
{
    static const char* const kNames[] = {"mouse_left", "mouse_middle", "mouse_right", "touch"};
    // Ids start at 1 so that 0 can stand for an unknown name: "mouse_right" has index 2 and gives
    // 3.
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i])
            return i + 1;
    return 0;
}

Pointer* createPointer(const std::string& kind)
{
    auto& list = pointerList();
    Pointer* pointer = nullptr;
    for (auto& candidate : list) {
        if (!candidate->active) {
            pointer = candidate.get();
            break;
        }
    }
    if (!pointer) {
        // The limit is tested only when the list would grow, so lowering it removes no pointer. At
        // the initial limit of 1, a second pointer asked for while the first is active gives null.
        if (list.size() >= pointerLimit())
            return nullptr;
        list.push_back(std::make_unique<Pointer>());
        pointer = list.back().get();
    }
    pointer->active = true;
    pointer->kind = kind;
    return pointer;
}

void Pointer::move(int windowX, int windowY)
{
    IntPoint point = App::clientToView(windowX, windowY);
    if (point == cursor.lastRaw)
        return;
    cursor.lastRaw = point;
    cursor.inside = true;
}

void Pointer::press(int button)
{
    heldButtons.insert(button);
}

void Pointer::release(int button)
{
    heldButtons.erase(button);
}

void Pointer::cancel()
{
    reset();
}

void Pointer::reset()
{
    active = false;
    kind.clear();
    cursor.releaseCursors();
    cursor.inside = false;
    drawCursor = true;
    heldButtons.clear();
}

// Pointers do not track the action sets of the sprites they press yet, so
// there is no tracking to restart.
void refreshPointersOverSprite(Sprite*) {}

void Pointer::update()
{
    cursor.update();
}

void updatePointers()
{
    for (auto& pointer : pointerList())
        if (pointer->active)
            pointer->update();
    // Runs once per call, whatever the number of active pointers.
    advanceCursorLoads();
}

void drawPointerCursors()
{
    for (auto& pointer : pointerList())
        if (pointer->drawCursor)
            pointer->cursor.draw();
}

} // namespace kesto
