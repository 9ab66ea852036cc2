#pragma once

#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions that change a layer as a whole: whether it is shown, its name,
// tint and fills, its flags, whether it blocks the pointer, its zoom limits
// and its view. Each names its layer by "layer" (the run's container when
// empty) and does nothing when that names no layer.
namespace actions {

// The common part: the layer reference, and no cancel.
class LayerAction : public Action {
public:
    explicit LayerAction(const XmlElement* element, const char* layerAttribute = "layer");
    void cancel(Context*, void**) override {}

    LayerRef layer;
};

// "show_layer": shows the layer and runs its shown list.
class ShowLayer : public LayerAction {
public:
    using LayerAction::LayerAction;
    int run(Context* context, void** state) override;
};

// "hide_layer": hides the layer, runs its hidden list and makes its sprites
// unpickable until they are drawn again.
class HideLayer : public LayerAction {
public:
    using LayerAction::LayerAction;
    int run(Context* context, void** state) override;
};

// "set_layer_name": the layer "current" takes the name "new".
class SetLayerName : public LayerAction {
public:
    explicit SetLayerName(const XmlElement* element);
    int run(Context* context, void** state) override;

    NameExpression newName;
};

// "set_layer_color": the tint of every sprite the layer draws.
class SetLayerColor : public LayerAction {
public:
    explicit SetLayerColor(const XmlElement* element);
    int run(Context* context, void** state) override;

    std::uint32_t color;
};

// "set_layer_background": the fill drawn behind the sprites.
class SetLayerBackground : public LayerAction {
public:
    explicit SetLayerBackground(const XmlElement* element);
    int run(Context* context, void** state) override;

    std::uint32_t color;
};

// "set_layer_foreground": the fill drawn over the sprites.
class SetLayerForeground : public LayerAction {
public:
    explicit SetLayerForeground(const XmlElement* element);
    int run(Context* context, void** state) override;

    std::uint32_t color;
};

// "set_layer_flag" (true), "clear_layer_flag" (false): a named flag of the
// layer, kept once.
class SetClearLayerFlag : public LayerAction {
public:
    SetClearLayerFlag(const XmlElement* element, bool set);
    int run(Context* context, void** state) override;

    NameExpression flag;
    bool set;
};

// "block_mouse": whether a shown layer takes every pick that reaches it,
// "block" (off by default).
class BlockMouse : public LayerAction {
public:
    explicit BlockMouse(const XmlElement* element);
    int run(Context* context, void** state) override;

    bool block;
};

// "block_hit_test" (on by default), "unblock_hit_test" (off by default): the
// same switch; "block" decides when it is written.
class BlockUnblockHitTest : public LayerAction {
public:
    BlockUnblockHitTest(const XmlElement* element, bool blockByDefault);
    int run(Context* context, void** state) override;

    bool block;
};

// "set_zoom_limit": "min_limit" and "max_limit" in percent of the layer's
// size applied to its limits, each kept within 0..1.
class SetZoomLimit : public LayerAction {
public:
    explicit SetZoomLimit(const XmlElement* element);
    int run(Context* context, void** state) override;

    ValueModifier minLimit;
    ValueModifier maxLimit;
};

// "set_viewport": the layer's view becomes the area the sprite "sprite"
// covers as it would be drawn; without "sprite", the default view.
class SetViewport : public LayerAction {
public:
    explicit SetViewport(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    bool hasSprite;
};

} // namespace actions

// Registers the thirteen layer action names.
void registerLayerActions();

} // namespace kesto
