/*
 * Builds the character actions from their XML elements and carries out those that finish within a
 * single run. Constructors only store the attribute texts; names and references are resolved
 * against the context at each run, so one action can reach different objects from run to run. A
 * run finds its objects first, then hands the work to the character, the navigation network or an
 * event, and returns kActionDone without using the state slot. The registration function at the
 * end ties the script names to the classes, and the chase, which does keep state between runs, is
 * registered there too.
 */
#include "actions/character_actions.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/characters/character.h"
#include "scene/characters/character_events.h"
#include "scene/characters/navigation_network.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/scene_object_refs.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/context.h"

namespace kesto::actions {

WalkTo::WalkTo(const XmlElement* element)
    : character(element->readText("character")), target(element->readText("target")),
      arrivedActions(element->readText("arrived_actions"), false),
      interruptedActions(element->readText("interrupted_actions"), false)
{
}

int WalkTo::run(Context* context, void**)
{
    Character* walker = resolveCharacter(character, *context);
    Sprite* destination = target.resolve(*context);
    // Both the character and the target must be found before anything is started. When either is
    // missing, neither of the two lists is handed over, so "interrupted_actions" does not run in
    // that case.
    if (!walker || !destination)
        return kActionDone;
    walker->walkTo(destination, arrivedActions.resolveUnlessEmpty(*context),
                   interruptedActions.resolveUnlessEmpty(*context));
    return kActionDone;
}

EnableDisableNavigationLink::EnableDisableNavigationLink(const XmlElement* element, bool enabled)
    : enabled(enabled), layer(element->readText("layer")), link(element->readText("link"))
{
}

int EnableDisableNavigationLink::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    // A layer that is not found and a layer without a network end the same way: the action
    // finishes and the link name is not even evaluated.
    NavigationNetwork* network = container ? container->navigationNetwork() : nullptr;
    if (!network)
        return kActionDone;
    std::string linkName = link.evaluate(*context);
    if (enabled)
        network->enableLink(linkName);
    else
        network->disableLink(linkName);
    return kActionDone;
}

CharacterPhysics::CharacterPhysics(const XmlElement* element)
    : character(element->readText("character")), particle(getBoolAttribute(element, "particle", false))
{
}

int CharacterPhysics::run(Context* context, void**)
{
    // The flag is written straight to the character and outlives the action; another
    // "character_physics" run can change it. An element without "particle" therefore switches the
    // coupling off.
    if (Character* coupled = resolveCharacter(character, *context))
        coupled->particleDriven = particle;
    return kActionDone;
}

AddCharacter::AddCharacter(const XmlElement* element)
    : character(element->readText("character")), layer(element->readText("layer")),
      sprite(element->readText("sprite")), bindName(element->readText("bind_name"))
{
}

int AddCharacter::run(Context* context, void**)
{
    Sprite* anchor = nullptr;
    SpriteContainer* container = nullptr;
    // A "sprite" text takes precedence over "layer". The choice depends on which text was given,
    // not on what it finds: a sprite that cannot be resolved does not fall back to the layer.
    if (!sprite.isEmpty())
        anchor = sprite.resolve(*context, &container);
    else if (!layer.isEmpty())
        container = layer.resolve(*context);
    // Fired in every case, even with neither anchor nor container; unlike the other actions here,
    // nothing is checked first. The character is passed by name, because it is the event that asks
    // for its creation.
    fireEvent<EventAddCharacterArgListType>(character.evaluate(*context), anchor, container,
                                            bindName.evaluate(*context));
    return kActionDone;
}

Teleport::Teleport(const XmlElement* element)
    : character(element->readText("character")), target(element->readText("target"))
{
}

int Teleport::run(Context* context, void**)
{
    Character* traveller = resolveCharacter(character, *context);
    SpriteContainer* container = nullptr;
    Sprite* destination = target.resolve(*context, &container);
    // The container comes from the same resolve call as the destination, so the two belong
    // together. Without a destination the character stays where it is.
    if (traveller && destination)
        traveller->teleportTo(destination, container);
    return kActionDone;
}

ShowHideCharacter::ShowHideCharacter(const XmlElement* element, bool shown)
    : shown(shown), character(element->readText("character"))
{
}

int ShowHideCharacter::run(Context* context, void**)
{
    if (Character* shownCharacter = resolveCharacter(character, *context))
        shownCharacter->setShown(shown);
    return kActionDone;
}

CharacterAnim::CharacterAnim(const XmlElement* element)
    : character(element->readText("character")), anim(element->readText("anim")),
      faceSprite(element->readText("face_sprite"))
{
}

int CharacterAnim::run(Context* context, void**)
{
    Character* actor = resolveCharacter(character, *context);
    if (!actor)
        return kActionDone;
    SpriteContainer* faceContainer = nullptr;
    // The face sprite is optional: when it is not given or not found, the animation still plays,
    // with no sprite to turn to.
    Sprite* face = faceSprite.isEmpty() ? nullptr : faceSprite.resolve(*context, &faceContainer);
    // The container is passed only along with a sprite, so playAnim does not get a container
    // without its face sprite.
    actor->playAnim(anim.evaluate(*context), face, face ? faceContainer : nullptr);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

// Must run before a script that uses these names is built. Paired names share a class: the show
// and hide names, like the link names, differ only in the flag given to the constructor.
void registerCharacterActions()
{
    using namespace actions;
    registerAction("walk_to", [](const XmlElement* element) -> Action* { return new WalkTo(element); });
    registerAction("enable_navigation_link",
                   [](const XmlElement* element) -> Action* { return new EnableDisableNavigationLink(element, true); });
    registerAction("disable_navigation_link", [](const XmlElement* element) -> Action* {
        return new EnableDisableNavigationLink(element, false);
    });
    registerAction("character_physics",
                   [](const XmlElement* element) -> Action* { return new CharacterPhysics(element); });
    registerAction("add_character", [](const XmlElement* element) -> Action* { return new AddCharacter(element); });
    registerAction("teleport", [](const XmlElement* element) -> Action* { return new Teleport(element); });
    registerAction("show_character",
                   [](const XmlElement* element) -> Action* { return new ShowHideCharacter(element, true); });
    registerAction("hide_character",
                   [](const XmlElement* element) -> Action* { return new ShowHideCharacter(element, false); });
    registerAction("chase_pointer", [](const XmlElement* element) -> Action* { return new ChasePointer(element); });
    // A second name for the same action; both read the same attributes and behave alike.
    registerAction("chase_cursor", [](const XmlElement* element) -> Action* { return new ChasePointer(element); });
    registerAction("character_anim",
                   [](const XmlElement* element) -> Action* { return new CharacterAnim(element); });
    registerAction("track_point", [](const XmlElement* element) -> Action* { return new TrackPoint(element); });
}

} // namespace kesto
