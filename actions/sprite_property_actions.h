#pragma once

#include "core/rect.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstdint>
#include <string>

namespace kesto {

class Sprite;
class SpriteContainer;
struct XmlElement;

// The actions that change one property of a sprite, of every member of a
// sprite set, of every sprite of a layer, or of a layer's view. They act at
// once and keep nothing per run; a reference that names nothing in the run
// leaves everything as it was.
namespace actions {

// The common part of the actions on every member of the set "set".
class SetMembersAction : public Action {
public:
    explicit SetMembersAction(const XmlElement* element);
    void cancel(Context*, void**) override {}

    SpriteSetRef set;

protected:
    template <class Change>
    void changeMembers(const Context& context, Change change) const;
};

// "hide_set": hides every member; no state-change call.
class HideSet : public SetMembersAction {
public:
    using SetMembersAction::SetMembersAction;
    int run(Context* context, void** state) override;
};

// "show_set": shows every member.
class ShowSet : public SetMembersAction {
public:
    using SetMembersAction::SetMembersAction;
    int run(Context* context, void** state) override;
};

// "disable_set": disables every member; a member whose flag changes has its
// state changed and the pointers over it refreshed.
class DisableSet : public SetMembersAction {
public:
    using SetMembersAction::SetMembersAction;
    int run(Context* context, void** state) override;
};

// "enable_set": enables every member, as "disable_set" disables them.
class EnableSet : public SetMembersAction {
public:
    using SetMembersAction::SetMembersAction;
    int run(Context* context, void** state) override;
};

// "show_all_sprites" (true), "hide_all_sprites" (false): every sprite of
// "layer" but the first (the backdrop) is shown or hidden.
class ShowHideAllSprites : public Action {
public:
    ShowHideAllSprites(const XmlElement* element, bool show);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    bool show;
};

// "set_surrogate": the sprite "surrogate_of" takes the pointer input of
// "sprite" (its hovers and events). It never clears a surrogate.
class SetSurrogate : public Action {
public:
    explicit SetSurrogate(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    ObjectRef surrogateOf;
};

// "set_scale_to_bounds": the scale that fits the sprite's bounds, at its
// element's scale and aspect, into "width" x "height" keeping proportions.
class SetScaleToBounds : public Action {
public:
    explicit SetScaleToBounds(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    std::int32_t width;
    std::int32_t height;
};

// "set_scale": "scale" applied to the scale of the sprite or of every member
// of "sprite_set"; 1 without the attribute.
class SetScale : public Action {
public:
    explicit SetScale(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    ValueModifier scale;
};

// "set_name": the sprite "current" takes the name "new" in its container.
class SetName : public Action {
public:
    explicit SetName(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef current;
    NameExpression newName;
};

// "set_draggable": makes the sprite draggable within the rectangle "bounds"
// (a sprite's screen bounds, or "(layer)" for the whole container), or with
// a "layer" attribute that layer's view; no bounds switches dragging off.
class SetDraggable : public Action {
public:
    explicit SetDraggable(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    // The drag-mode bits a "mode" text stands for (exact words).
    static int dragModeBits(const char* mode);

    ObjectRef sprite;
    ObjectRef bounds;
    bool boundsIsLayer;
    LayerRef layer;
    bool hasLayer;
    bool rotate;
    int mode;

private:
    void dragView(const Context& context) const;
    void dragSprite(const Context& context) const;
    // The drag rectangle in the space of `space`; false when "bounds" names
    // nothing.
    bool boundsIn(const Context& context, const SpriteContainer* space, IntRect& out) const;
};

// "set_color": the colour of "layer" (its tint), or of the sprite or every
// member of "sprite_set".
class SetColor : public Action {
public:
    explicit SetColor(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
    std::uint32_t color;
};

// "set_aspect": the aspect of the sprite or of every member of "sprite_set".
class SetAspect : public Action {
public:
    explicit SetAspect(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    float aspect;
};

// "set_angle": "angle" applied to the angle of "base_sprite" (or of the
// target itself), kept in [0, 2 pi). A base sprite that is named but not
// there leaves the target as it is.
class SetAngle : public Action {
public:
    explicit SetAngle(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    ValueModifier angle;
    ObjectRef baseSprite;

private:
    void turn(Sprite* target, const Context& baseContext) const;
};

// "set_alpha": the alpha byte of the colour of the sprite or of every member
// of "sprite_set" ("set", when given, names the set).
class SetAlpha : public Action {
public:
    explicit SetAlpha(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    std::uint32_t alpha;
};

// "limit_to_cursor_mode": the sprite can be picked only by pointers whose
// cursor mode matches the wildcard "cursor_mode"; empty lifts the limit.
class LimitToCursorMode : public Action {
public:
    explicit LimitToCursorMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    NameExpression cursorMode;
};

// "draw_with_layer": the sprite is drawn and picked with "layer", above its
// sprites or ("above" 0) below them; without a layer it goes back to its
// own container.
class DrawWithLayer : public Action {
public:
    explicit DrawWithLayer(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    LayerRef layer;
    bool above;
};

} // namespace actions

// Registers the sprite property actions.
void registerSpritePropertyActions();

} // namespace kesto
