#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// The actions that operate the controls of a layer without the pointer:
// toggle a checkbox, select a radio group's member, and arm a character's
// body for drag and drop onto target sprites.
namespace actions {

// "toggle_checkbox": every checkbox showing "sprite" (the context's sprite
// when empty) toggles its values as a click would.
class ToggleCheckbox : public Action {
public:
    explicit ToggleCheckbox(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
};

// "select": selects "sprite" in its radio group, whose lists run in the
// container "radio_group" names, else in the one the sprite was found in.
// A sprite of no group is left alone.
class Select : public Action {
public:
    explicit Select(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    LayerRef radioGroup;
};

// "set_drop_targets": the character's body becomes draggable onto the
// sprites of "drop_targets", running the five lists as a drag starts, ends
// on a new target or elsewhere, and enters and leaves targets; a dropped
// body's binding "bind_name" moves to the target. Without "drop_targets"
// the body is no longer dragged.
class SetDropTargets : public Action {
public:
    explicit SetDropTargets(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression character;
    SpriteSetRef dropTargets;
    ActionListRef dragActions;
    ActionListRef droppedActions;
    ActionListRef canceledActions;
    ActionListRef dragOverActions;
    ActionListRef dragOutActions;
    NameExpression bindName;
};

} // namespace actions

// Registers the control actions.
void registerControlActions();

} // namespace kesto
