/*
 * Builds three script actions from XML elements and runs each to its end in a single call, so the
 * state slot goes unused. The constructors keep the attribute texts, and run resolves them against
 * the context of that run, so one action can reach different objects each time. Where a needed
 * object does not resolve, the run still reports kActionDone and the list goes on.
 */
#include "actions/control_actions.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/characters/character.h"
#include "scene/script/scene_object_refs.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "screen_items/checkbox_value.h"
#include "screen_items/radio_group.h"
#include "script/action_registry.h"

#include <utility>
#include <vector>

namespace kesto::actions {

ToggleCheckbox::ToggleCheckbox(const XmlElement* element) : sprite(element->readText("sprite")) {}

int ToggleCheckbox::run(Context* context, void**)
{
    if (Sprite* target = sprite.resolve(*context))
        fireEvent<EventToggleCheckboxArgListType>(target);
    return kActionDone;
}

Select::Select(const XmlElement* element)
    : sprite(element->readText("sprite")), radioGroup(element->readText("radio_group"))
{
}

int Select::run(Context* context, void**)
{
    // The lookup also reports the container that held the sprite, which serves below when
    // "radio_group" is empty. A "radio_group" that is given but does not resolve ends the action
    // instead of falling back to it.
    SpriteContainer* foundIn = nullptr;
    Sprite* member = sprite.resolve(*context, &foundIn);
    if (!member || !member->radioGroup)
        return kActionDone;
    SpriteContainer* listsIn = radioGroup.isEmpty() ? foundIn : radioGroup.resolve(*context);
    if (!listsIn)
        return kActionDone;
    // The lists get a context of their own: the chosen container and the selected member replace
    // the caller's, while the caller's pointer is kept.
    member->radioGroup->select(Context{listsIn, member, context->pointer});
    return kActionDone;
}

SetDropTargets::SetDropTargets(const XmlElement* element)
    : character(element->readText("character")), dropTargets(element->readText("drop_targets")),
      dragActions(element->readText("drag_actions"), false),
      droppedActions(element->readText("dropped_actions"), false),
      canceledActions(element->readText("canceled_actions"), false),
      dragOverActions(element->readText("drag_over_actions"), false),
      dragOutActions(element->readText("drag_out_actions"), false), bindName(element->readText("bind_name"))
{
}

int SetDropTargets::run(Context* context, void**)
{
    Character* target = resolveCharacter(character, *context);
    if (!target)
        return kActionDone;
    std::vector<CharacterDropTarget> targets;
    // The vector stays empty both when no set is named and when the set does not resolve. The call
    // at the end is made either way, and it is the empty vector that ends dragging.
    if (!dropTargets.isEmpty()) {
        if (const SpriteSet* set = dropTargets.resolve(*context))
            for (const SpriteSet::Entry& entry : set->entries)
                targets.push_back({entry.container, entry.sprite});
    }
    // The lists are filled in by position, so their order here has to match the fields of
    // CharacterDragLists.
    CharacterDragLists lists{dragActions.resolveUnlessEmpty(*context), droppedActions.resolveUnlessEmpty(*context),
                             canceledActions.resolveUnlessEmpty(*context),
                             dragOverActions.resolveUnlessEmpty(*context),
                             dragOutActions.resolveUnlessEmpty(*context)};
    target->setDropTargets(std::move(targets), std::move(lists), bindName.evaluate(*context));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerControlActions()
{
    registerAction("toggle_checkbox", createFromElement<actions::ToggleCheckbox>);
    registerAction("select", createFromElement<actions::Select>);
    registerAction("set_drop_targets", createFromElement<actions::SetDropTargets>);
}

} // namespace kesto
