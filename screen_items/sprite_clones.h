#pragma once

namespace kesto {

class Sprite;
class SpriteContainer;

namespace screenItems {

// A clone of the template, on the template's clock, placed in the layer's
// draw order just before the template (or after it), at its location. The
// clone has no name, so the template keeps its name and its entry when the
// clone goes. Null when the template cannot be cloned.
Sprite* addCloneBefore(SpriteContainer* layer, Sprite* source);
Sprite* addCloneAfter(SpriteContainer* layer, Sprite* source);

} // namespace screenItems
} // namespace kesto
