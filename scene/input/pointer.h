#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"
#include "scene/input/action_set.h"
#include "scene/input/action_set_tracker.h"
#include "scene/input/cursor.h"
#include "scene/input/pointer_events.h"
#include "scene/input/pointer_handler.h"
#include "scene/input/pointer_motion.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct EventDestroyingSpriteArgListType;
struct EventLayerTransitionArgListType;

// One contact of the player with the scene: the mouse, or one finger. The
// window moves, presses, releases and (touch only) cancels it; from that it
// finds the sprite under it, tracks hovering, pressing, dragging and the drop
// target, feeds its gesture recognisers and fires the pointer events into
// the action sets of sprites, containers, itself and the whole game.
//
// While a button is held the hovered sprite stays fixed (the grabbed sprite)
// and the drop target is tracked instead. Pointers live in one list and are
// only made inactive when their contact ends, for the next contact to reuse.
class Pointer {
public:
    // Active-free, drawing its cursor, at (0, 0), with the registered
    // recognisers; it forgets sprites and containers as they are destroyed.
    Pointer();
    ~Pointer();

    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // Client pixels of the window.
    void move(int windowX, int windowY);
    void press(int button);
    void release(int button);
    // Ends a touch contact (always after its release): the pointer becomes
    // free for the next contact.
    void cancel();
    // Every tick: cursor, recognisers, trackers, then the hover (or drop
    // target) at the last accepted position.
    void update();

    // Stops the held sprite following the pointer until the release.
    void cancelDrag();
    // Restarts the pointer's own action set (none: only the reset).
    void setActionSet(SharedPtr<ActionSet> set);
    // A gesture for the trackers: the pressed sprite's, the pressed
    // container's, the pointer's own, then the global one, until one takes
    // it. A gesture taken consumes the pending click.
    void fireGesture(int id, const float extent[2], int button, int count);
    // With the extent of the recent stroke and a count of 1.
    void fireGestureWithExtent(int id, int button);
    // A continuous gesture ended: its progress is undone on the pointer's
    // three trackers and the global one.
    void endGesture(int id);
    // The heading of the stroke's last move within [0, 2 pi).
    static float headingIn0To2Pi(const PointerMotion& motion);
    bool hasCursorImage() const { return cursor.hasImage(); }
    bool isPressed() const { return !heldButtons.empty(); }

    bool active = false;
    // "mouse" or "touch"; scripts find pointers by it.
    std::string kind;
    PointerCursor cursor;
    bool drawCursor = true;
    Sprite* hoveredSprite = nullptr;
    SpriteContainer* hoveredContainer = nullptr;
    // Where the hit test found the hovered sprite, relative to its location:
    // the grab offset of a drag.
    IntPoint grabPoint;
    // One of the two pan pointers of the hovered container.
    bool panning = false;
    // The sprite of the last press; it stays after the release until another
    // press replaces it.
    Sprite* pressedSprite = nullptr;
    SpriteContainer* pressedContainer = nullptr;
    // The head of the popup menu that received "over".
    Sprite* overTarget = nullptr;
    SpriteContainer* overTargetContainer = nullptr;
    // Under a dragged pointer, the grabbed sprite left out; a container alone
    // when the point is over a container but no sprite.
    Sprite* dropTarget = nullptr;
    SpriteContainer* dropTargetContainer = nullptr;
    std::set<int> heldButtons;
    // Set by a press; cleared when the press drags a sprite or a gesture is
    // taken. Decides "missed" at the release.
    bool clickPending = false;
    bool dragCancelled = false;
    // Hit-tests nothing and fires nothing.
    bool blocked = false;
    // No gesture, press or release events until the final release.
    bool gesturesSuppressed = false;
    PointerMotion motion;
    std::vector<std::unique_ptr<PointerHandler>> handlers;
    ActionSetTracker spriteTracker;
    ActionSetTracker containerTracker;
    ActionSetTracker ownTracker;
    SharedPtr<ActionSet> actionSet;

private:
    void updateHover(IntPoint point);
    void updateDropTarget(IntPoint point);
    void dragHeldSprite(IntPoint point);
    // True when an entry ran.
    bool fireToSprite(Sprite* sprite, SpriteContainer* container, int eventId);
    bool fireToContainer(SpriteContainer* container, int eventId);
    void fireToDropTarget(int eventId);
    // The drop target, when there is one, gets "drag_out" and is forgotten.
    void leaveDropTarget();
    void fireToPressed(int eventId);
    void pressNewTarget();
    void offerMissed();
    void leavePan();
    void forgetPressed();
    void forgetHovered();
    // Free for the next contact.
    void reset();

    void onDestroyingSprite(const EventDestroyingSpriteArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);
    void onLayerTransition(const EventLayerTransitionArgListType& args);

    int destroyingSpriteId_ = 0;
    int destroyingLayerId_ = 0;
    int layerTransitionId_ = 0;
};

// An inactive pointer reused, else a new one; null when the list already
// holds the limit.
Pointer* createPointer(const std::string& kind);
// The pointers in creation order; the list never shrinks until exit.
std::vector<std::unique_ptr<Pointer>>& pointerList();
void destroyAllPointers();
// The first active pointer of the list whose kind matches the wildcard
// pattern; null for an empty pattern or no match.
Pointer* findPointer(std::string_view pattern);
// The text split at each '|': the first piece that finds a pointer gives it.
Pointer* findPointerInList(std::string_view text);
// The maximum number of pointers ("limit" of the "pointer" section; 1).
unsigned& pointerLimit();
// Buttons whose presses are ignored ("ignore_buttons" of the "pointer" section).
std::set<int>& ignoredPointerButtons();

void setPointersBlocked(bool value);
void cancelAllDrags();
// While a button is held, a pointer fires no gestures until its release.
void suppressAllGestures();

// The action set every pointer consults last, with its own tracker.
const SharedPtr<ActionSet>& globalPointerActionSet();
ActionSetTracker& globalPointerTracker();
// Restarts the global set's entries in an empty context (none: only the reset).
void setGlobalPointerActionSet(SharedPtr<ActionSet> set);
// The action set pointers take when they are created.
SharedPtr<ActionSet>& newPointerActionSet();
void setActionSetAllPointers(const SharedPtr<ActionSet>& set);

// The cursor new pointers take as their default cursor; none when empty.
std::string& defaultCursorName();
// A mode cursor of the sprite, or the default cursor of that name, for every
// active pointer.
void setCursorModeAll(const Sprite* sprite, const SpriteContainer* container);
void setDefaultCursorAll(const std::string& name);

// Has every pointer whose last press was on the sprite restart its tracking
// of the sprite's action set (after the sprite's enabled flag, action set or
// visibility changed).
void refreshPointersOverSprite(Sprite* sprite);
// The same for the container's action set.
void refreshPointersOverLayer(SpriteContainer* container);

// Mouse and touch contacts: stepped every tick, their cursors drawn last.
void updatePointers();
void drawPointerCursors();

// Connects the "pointer" section's reader, the global tracker's restart at
// every layer transition and the pointers' end at shutdown.
void connectPointerHooks();

} // namespace kesto
