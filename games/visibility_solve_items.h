#pragma once

#include "games/solve_item.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"

namespace kesto {

class SpriteSet;
struct Context;
struct XmlElement;

namespace solveItems {

// What "shown" and "hidden" share: one target of three kinds, the first
// given of "layer", "sprite" and "sprite_set", each resolved again at every
// evaluation. A target that does not resolve counts as nothing.
class VisibilityItem : public SolveItem {
public:
    bool evaluate(Layer* layer, int& total, int& solved) override;
    // The layer is never offered; the sprite, or else the set's members, are
    // offered while out of their wanted state, even when a layer is what
    // counts.
    void collectUnsolved(Layer* layer, std::vector<Sprite*>& out) override;
    bool isLoading() override { return false; }

    LayerRef layerPath;
    ObjectRef spritePath;
    SpriteSetRef spriteSet;

protected:
    VisibilityItem(const XmlElement* element, bool wantShown);

private:
    SpriteSet* resolvedSet(const Context& inLayer) const;
    // Counts one target; true when it is in the wanted state.
    bool countTarget(bool shown, int& total, int& solved) const;

    // Shown for "shown", hidden for "hidden".
    bool wantShown_;
};

// "shown": solved while the layer is shown, or the sprite or every member of
// the set is visible.
class Shown : public VisibilityItem {
public:
    explicit Shown(const XmlElement* element) : VisibilityItem(element, true) {}
};

// "hidden": solved while the layer is not shown, or the sprite or every
// member of the set is not visible.
class Hidden : public VisibilityItem {
public:
    explicit Hidden(const XmlElement* element) : VisibilityItem(element, false) {}
};

} // namespace solveItems
} // namespace kesto
