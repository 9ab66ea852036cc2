#pragma once

#include "scene/script/action_set_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"

namespace kesto {

struct XmlElement;

// The actions on whatever object the document names: a layer, every member of
// a sprite set, or one sprite, the first of "layer", "sprite_set" and
// "sprite" that is written. They act at once and keep nothing per run.
namespace actions {

// "show" (true), "hide" (false): a layer is shown or hidden, running its
// shown or hidden list; a sprite becomes visible or not.
class ShowHide : public Action {
public:
    ShowHide(const XmlElement* element, bool show);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    LayerRef layer;
    bool show;
};

// "enable" (true), "disable" (false): every named sprite of a layer, or the
// sprite, reacts to pointers or not.
class EnableDisable : public Action {
public:
    EnableDisable(const XmlElement* element, bool enable);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    LayerRef layer;
    bool enable;
};

// "set_action_set": gives "action_set" (none when empty) to the global set
// of the pointers, to every active pointer, to the pointers made from now on
// and to the run's pointer, each as its flag asks; without a flag, to the
// layer or the sprites.
class SetActionSet : public Action {
public:
    explicit SetActionSet(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool global;
    bool pointer;
    bool all;
    bool makeDefault;
    LayerRef layer;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
    ActionSetRef actionSet;
};

} // namespace actions

// Registers "show", "hide", "enable", "disable" and "set_action_set".
void registerObjectActions();

} // namespace kesto
