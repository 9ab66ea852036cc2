#pragma once

namespace kesto {

// The stack of containers the scene is made of, drawn and updated bottom up.
namespace LayerStack {

void updateAll();
void drawAll();
// Engine exit: resets the per-screen state and destroys every container.
void shutdown();

} // namespace LayerStack

// Ends everything that belongs to the current screen (fires the layer transition).
void resetScreenState();

} // namespace kesto
