#pragma once

#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;

// The sprites drawn with another container than their own (action
// "draw_with_layer"): their own container skips them when it draws and
// picks, and the target container draws them before its own sprites, or
// after them when `above` is set, in the view, size and tint of their own
// container. Entries keep the order in which they were made.
struct DrawnWithLayer {
    Sprite* sprite = nullptr;
    SpriteContainer* own = nullptr;
    SpriteContainer* target = nullptr;
    bool above = false;
};

std::vector<DrawnWithLayer>& drawnWithLayerList();
// Enters or replaces the sprite's entry; a null target erases it.
void setDrawWithLayer(Sprite* sprite, SpriteContainer* own, SpriteContainer* target, bool above);
bool isDrawnWithLayer(const Sprite* sprite);
// Erases the entries that name a container that goes away.
void forgetDrawnWithContainer(const SpriteContainer* container);
// Erases a sprite's entry when the sprite is destroyed.
void connectDrawWithLayerHooks();

} // namespace kesto
