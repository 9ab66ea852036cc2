#pragma once

#include "core/angles.h"
#include "core/rect.h"
#include "core/shared_ptr.h"
#include "script/action_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class RegionSprite;
class Sprite;
class SpriteContainer;
struct PickResult;

// The capture asked for by the action "capture_display": the container whose
// draw takes it, once drawn, and the region that receives it.
struct DisplayCaptureRequest {
    SpriteContainer* container = nullptr;
    RegionSprite* target = nullptr;
};

// The global lists through which the scene exists.
namespace LayerStack {

using ContainerList = std::vector<SpriteContainer*>;

// The lists own their containers. The stack is drawn and updated bottom
// first; the topmost layer is held above it and alone takes picks while it
// exists; the preload list holds screens loading ahead; the cache list holds
// the resident containers (the game data and the resource layers).
struct State {
    ContainerList stack;
    SpriteContainer* topmostLayer = nullptr;
    // While set, a container put on top goes under the current top one.
    bool floatTop = false;
    ContainerList preloadList;
    ContainerList cacheList;
    // The container that the root "(level)" names; it is not owned, and it is
    // forgotten when that container is destroyed.
    SpriteContainer* levelLayer = nullptr;
    // The flipbook sprites that show the solve progress summed over the
    // whole stack, and whether they count from zero.
    Sprite* solveDisplay = nullptr;
    bool solveDisplayFromZero = false;
    Sprite* blockDisplay = nullptr;
    bool blockDisplayFromZero = false;
    // Runs at the start of every solve check.
    SharedPtr<ActionList> checkSolveActions;
    // Runs once, when a solve check finds every container solved.
    SharedPtr<ActionList> allSolvedActions;
    // The container whose update is running; null outside the update pass.
    SpriteContainer* updatingContainer = nullptr;
    // While the update pass runs: the containers destroyed during it, which
    // it must not update even when a new container took their address.
    bool updatePassRunning = false;
    std::vector<const SpriteContainer*> destroyedDuringUpdate;
    // Cleared after every draw pass.
    DisplayCaptureRequest displayCapture;
};

State& state();

// Stack queries; each gives null when there is no such container.
SpriteContainer* bottom();
SpriteContainer* top();
SpriteContainer* above(const SpriteContainer* container);
SpriteContainer* below(const SpriteContainer* container);
// Empty without a stack.
std::string bottomName();
// The topmost layer when its name matches, else the first match in the cache
// list, else the first in the stack from the bottom; null when none matches.
SpriteContainer* findByName(std::string_view name);
// Whether a screen of that name is being preloaded.
bool isCached(std::string_view name);
bool contains(const SpriteContainer* container);
// Whether the container is in the cache list.
bool isResident(const SpriteContainer* container);

// What the action "set_level_layer" chooses; null for none.
void setLevelLayer(SpriteContainer* container);

// Puts a new container below `before` when that is on the stack, else on
// top; on top while the top floats, it goes under the floating one.
void insert(SpriteContainer* container, SpriteContainer* before);
// Takes every occurrence of the container off the stack, and out of the
// topmost slot, and inserts it again.
void move(SpriteContainer* container, SpriteContainer* before);
// The container becomes the topmost layer. One already there is destroyed
// first (unless it is this one), and the container leaves the stack (the
// top stops floating when it was the floating top).
void putTopmost(SpriteContainer* container);
// Destroys the top container, or the one under a floating top.
void removeTop();
// Destroys the container: the topmost layer, or one of the stack; nothing
// when it is neither.
void remove(SpriteContainer* container);
// Posts the removal of the container, made at the next tick when the
// container still exists then.
void postRemove(SpriteContainer* container);
void removeTopmost();
// The top container becomes the topmost layer, in place of the one there.
void lockTop();
// The topmost layer goes back on top of the stack.
void unlockTop();
// Ends the screen and destroys the whole stack.
void removeAll();
// Destroys the containers of the list from its last to its first.
void destroyAll(ContainerList& list);
// Keeps a resident container until exit.
void addToCache(SpriteContainer* container);

// Fires the layer-destroyed event, unloads the container, drops the display
// capture request that names it and deletes it.
void destroy(SpriteContainer* container);

// Once per tick: a load step for every preloaded screen, then the topmost
// layer, every container of a copy of the stack bottom first, and the game
// data's loading screen.
void updateAll();
// Once per paint: the stack from the bottom with drawing suppressed under the
// opaque cover, the topmost layer, then the loading screen while anything
// still loads.
void drawAll();
// The container that stops the pick of a point of the display area, top
// first (the topmost layer alone while there is one); null when none does.
SpriteContainer* pickAt(KestoPoint point, std::string_view cursorModeName, PickResult& result,
                        IntPoint& grabOffset, Sprite* excluded);
// Brings every container's solve state up to date and shows the progress;
// true when all are solved.
bool checkSolveState();

// Engine exit: resets the per-screen state and destroys every container.
void shutdown();
// Destroys the containers still held, without ending the screen: none after
// an exit that went through shutdown; the splash when the program ends
// before its loop.
void destroyRemaining();

// The layer events that actions post, and the display capture request
// forgetting a target sprite that is destroyed.
void connectStartupHooks();

} // namespace LayerStack

// Ends everything that belongs to the current screen: the solve check's lists
// and displays, and every run (the layer transition).
void resetScreenState();

} // namespace kesto
