// The properties of a character document: its bounds, physics, click mode,
// inertia, speed, clock and animations.

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "scene/characters/character.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/sprite_attribute_parsers.h"

#include <string>

namespace kesto {
namespace {

// The properties only mean something to a character.
Character* characterOf(SpriteContainer* document)
{
    return dynamic_cast<Character*>(document);
}

// Called again for the same element while it returns true. The first call fetches the flipbook and
// sets the user data as a mark; later calls find the mark and only ask whether loading has ended.
bool beginAnim(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    Character* character = characterOf(document);
    if (!character)
        return false;
    std::string animationName = element->readText("name");
    if (!*userData) {
        const char* path = element->findAttribute("path");
        // A repeated name replaces the earlier animation. applyAnimation looks for the name with a
        // heading suffix first, so "move" serves the headings that have no entry such as
        // "move_ne".
        character->anims[animationName] =
            getFlipbook(path ? path : character->name, element->readText("object"));
        *userData = character;
    }
    // The walk waits until the animation has loaded.
    auto entry = character->anims.find(animationName);
    return entry != character->anims.end() && entry->second->isLoading();
}

bool beginClock(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (Character* character = characterOf(document))
        character->clock = Clock::get(element->readText("name"));
    return false;
}

bool beginSpeed(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (Character* character = characterOf(document)) {
        element->readFloat("amount", character->speed, 0.0f);
        // Speed is in units per second, as stepLength divides it by the refresh rate. A zero speed
        // gets a zero reciprocal instead of a division by zero.
        character->speedReciprocal = character->speed == 0.0f ? 0.0f : 1.0f / character->speed;
    }
    return false;
}

// Inertia is the share of velocity kept each tick: 0 follows the drive at once, 1 ignores it. At
// 0.75 with a drive of 2, a resting body reaches 0.5, then 0.875. The value is not clamped here,
// and stepWalk also uses it to choose how early a walk ends.
bool beginInertia(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (Character* character = characterOf(document))
        element->readFloat("amount", character->inertia, 0.0f);
    return false;
}

bool beginClickMode(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (Character* character = characterOf(document))
        character->bodyClickMode = parseClickMode(element->findAttribute("mode"));
    // applyAnimation hands the mode over when it swaps the body's flipbook.
    return false;
}

bool beginPhysics(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (Character* character = characterOf(document)) {
        // This flag alone brings no drift: update() also needs a field container, which is not set
        // here.
        character->followField = getBoolAttribute(element, "follow_field", false);
        element->readFloat("field_scale", character->fieldScale, 1.0f);
        character->fieldLayer.parse(element->readText("field_layer"));
    }
    return false;
}

bool beginBounds(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (Character* character = characterOf(document)) {
        Character::Bounds& bounds = character->bounds;
        element->readFloat("left", bounds.left, 0.0f);
        element->readFloat("right", bounds.right, 0.0f);
        element->readFloat("top", bounds.top, 0.0f);
        element->readFloat("bottom", bounds.bottom, 0.0f);
        // The element's presence turns the clamping on, whatever its values. If left exceeds
        // right, clampToBounds gives right: 100 and 50 hold x at 50.
        character->boundsEnabled = true;
    }
    return false;
}

} // namespace

// Of these handlers only beginAnim can return true, so only "anim" elements hold up the loading.
void registerCharacterProperties()
{
    ElementRegistry& registry = characterRegistry();
    ElementRegistry::registerElement("anim", registry, beginAnim, nullptr);
    ElementRegistry::registerElement("clock", registry, beginClock, nullptr);
    ElementRegistry::registerElement("speed", registry, beginSpeed, nullptr);
    ElementRegistry::registerElement("inertia", registry, beginInertia, nullptr);
    ElementRegistry::registerElement("click_mode", registry, beginClickMode, nullptr);
    ElementRegistry::registerElement("physics", registry, beginPhysics, nullptr);
    ElementRegistry::registerElement("bounds", registry, beginBounds, nullptr);
}

} // namespace kesto
