#pragma once

#include <string_view>
#include <vector>

namespace kesto {

class RegionSprite;
class SpriteContainer;

// The capture asked for by the action "capture_display": the container whose
// draw takes it, once drawn, and the region that receives it.
struct DisplayCaptureRequest {
    SpriteContainer* container = nullptr;
    RegionSprite* target = nullptr;
};

// The global lists through which the scene exists.
namespace LayerStack {

// The lists own their containers. The stack is drawn and updated bottom
// first; the topmost layer is held above it; the cache list holds the
// resident containers (the game data and the resource layers).
struct State {
    std::vector<SpriteContainer*> stack;
    SpriteContainer* topmostLayer = nullptr;
    std::vector<SpriteContainer*> cacheList;
    // The container that the root "(level)" names; it is not owned, and it is
    // forgotten when that container is destroyed.
    SpriteContainer* levelLayer = nullptr;
    // The container whose update is running; null outside the update pass.
    SpriteContainer* updatingContainer = nullptr;
    // Cleared after every draw pass.
    DisplayCaptureRequest displayCapture;
};

State& state();

// Stack queries; each gives null when there is no such container.
SpriteContainer* bottom();
SpriteContainer* top();
SpriteContainer* below(const SpriteContainer* container);
// The topmost layer when its name matches, else the first match in the cache
// list, else the first in the stack from the bottom; null when none matches.
SpriteContainer* findByName(std::string_view name);

// What the action "set_level_layer" chooses; null for none.
void setLevelLayer(SpriteContainer* container);

// Puts the container below `before` when that is on the stack, else on top.
void insert(SpriteContainer* container, SpriteContainer* before);
// Takes the container off the stack and destroys it; nothing when absent.
void remove(SpriteContainer* container);
// Keeps a resident container until exit.
void addToCache(SpriteContainer* container);
bool contains(const SpriteContainer* container);

// Fires the layer-destroyed event, unloads the container, drops the display
// capture request that names it and deletes it.
void destroy(SpriteContainer* container);
void removeTopmost();

// Updates every container of a copy of the stack, bottom first.
void updateAll();
void drawAll();
// Engine exit: resets the per-screen state and destroys every container.
void shutdown();
// Destroys the containers still held: the topmost layer, the stack and the
// cache list (none after an exit that went through shutdown; the splash when
// the program ends before its loop).
void destroyAll();

// The display capture request forgets a target sprite that is destroyed.
void connectStartupHooks();

} // namespace LayerStack

// Ends everything that belongs to the current screen (fires the layer transition).
void resetScreenState();

} // namespace kesto
