#pragma once

namespace kesto {

class SpriteContainer;

// The stack of containers the scene is made of, bottom first, drawn and
// updated bottom up, and the cache list of resident containers (the game
// data). Both own their containers.
namespace LayerStack {

// Puts the container below `before` when that is on the stack, else on top.
void insert(SpriteContainer* container, SpriteContainer* before);
// Takes the container off the stack and destroys it; nothing when absent.
void remove(SpriteContainer* container);
// Fires the container's destruction, unloads it and deletes it.
void destroy(SpriteContainer* container);
// Keeps a resident container until exit.
void addToCache(SpriteContainer* container);
bool contains(const SpriteContainer* container);

// Updates every container of a copy of the stack, bottom first.
void updateAll();
void drawAll();
// Engine exit: resets the per-screen state and destroys every container.
void shutdown();
// Destroys the containers still held (none after an exit that went through
// shutdown; the splash when the program ends before its loop).
void destroyAll();

} // namespace LayerStack

// Ends everything that belongs to the current screen (fires the layer transition).
void resetScreenState();

} // namespace kesto
