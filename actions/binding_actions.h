#pragma once

#include "actions/scene_condition.h"
#include "core/easing.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions that hang named records on a host sprite: bindings that refer
// to a sprite, a sprite set, a layer or an action list, and attachments that
// the host owns (a sprite's clone, a copy in the host's layer, a flipbook, an
// attribute bar, a filter). Later references reach them as host~name; a name
// given twice reaches the older record. A binding whose name is left empty
// takes the name of what it binds.
namespace actions {

// The common part of the actions that act at once: no cancel.
class BindingAction : public Action {
public:
    void cancel(Context*, void**) override {}
};

// "rename_binding": the host's oldest record "old_name" becomes "new_name".
class RenameBinding : public BindingAction {
public:
    explicit RenameBinding(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    NameExpression oldName;
    NameExpression newName;
};

// "detach_object": detaches the host's oldest record "name", or without a
// name its first sprite record that holds "detach_sprite".
class DetachObject : public BindingAction {
public:
    explicit DetachObject(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    NameExpression name;
    ObjectRef detachSprite;
};

// "copy_sprite": a clone of "sprite" joins the host's layer just below the
// host, at the sprite's place, and stays there while the host keeps it.
class CopySprite : public BindingAction {
public:
    explicit CopySprite(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    ObjectRef bindTo;
    NameExpression name;
};

// "bind_sprite_set": the host refers to the set.
class BindSpriteSet : public BindingAction {
public:
    explicit BindSpriteSet(const XmlElement* element);
    int run(Context* context, void** state) override;

    SpriteSetRef spriteSet;
    ObjectRef bindTo;
    NameExpression name;
};

// "bind_sprite": the host refers to the sprite.
class BindSprite : public BindingAction {
public:
    explicit BindSprite(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    ObjectRef bindTo;
    NameExpression name;
};

// "bind_layer": the host refers to the layer.
class BindLayer : public BindingAction {
public:
    explicit BindLayer(const XmlElement* element);
    int run(Context* context, void** state) override;

    LayerRef layer;
    ObjectRef bindTo;
    NameExpression name;
};

// "bind_action_list": the sprite, or every member of "sprite_set", shares
// the list under the name.
class BindActionList : public BindingAction {
public:
    explicit BindActionList(const XmlElement* element);
    int run(Context* context, void** state) override;

    ActionListRef actionList;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
    NameExpression name;
};

// "attach_sprite": the host owns a clone of the sprite, drawn in the host's
// transform when embedded, else after the host.
class AttachSprite : public BindingAction {
public:
    explicit AttachSprite(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    ObjectRef attachTo;
    NameExpression name;
    bool embed;
};

// "attach_in_layer_filter": kept for documents that use it; does nothing.
class AttachInLayerFilter : public BindingAction {
public:
    explicit AttachInLayerFilter(const XmlElement*) {}
    int run(Context* context, void** state) override;
};

// "attach_flipbook": the host owns a new flipbook sprite showing "object" of
// "path" in "mode"; the list waits while its pages load.
class AttachFlipbook : public Action {
public:
    explicit AttachFlipbook(const XmlElement* element);
    int run(Context* context, void** state) override;
    // The attached sprite stays with its host; only the wait ends.
    void cancel(Context* context, void** state) override;

    // The mode bits of a keyword; the still-page modes are not among them.
    static std::uint32_t modeBits(const char* keyword);

    ObjectRef attachTo;
    NameExpression path;
    NameExpression object;
    std::uint32_t mode;
    EasingFunction easing;
    NameExpression name;
    bool embed;

private:
    Sprite* attach(const Context& context) const;
};

// "attach_filter": the host gets a filter of the kind "filter", built from
// this action's own element.
class AttachFilter : public BindingAction {
public:
    explicit AttachFilter(const XmlElement* element);
    ~AttachFilter() override;
    AttachFilter(const AttachFilter&) = delete;
    AttachFilter& operator=(const AttachFilter&) = delete;
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    NameExpression filter;
    NameExpression name;
    XmlElement* element;
};

// "attach_attribute_bar": the host owns a flipbook sprite whose page shows
// the host's attribute between "min" and "max".
class AttachAttributeBar : public BindingAction {
public:
    explicit AttachAttributeBar(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef attachTo;
    NameExpression path;
    NameExpression object;
    NameExpression name;
    NameExpression attribute;
    bool embed;
    float min;
    float max;
};

// "if_has_attached_object": whether the sprite has a record "name"; neither
// list runs when the sprite is not there.
class IfHasAttachedObject : public SceneCondition {
public:
    explicit IfHasAttachedObject(const XmlElement* element);

    ObjectRef sprite;
    NameExpression name;

protected:
    TestOutcome evaluate(Context* context) override;
};

} // namespace actions

// Registers the thirteen binding and attachment action names.
void registerBindingActions();

} // namespace kesto
