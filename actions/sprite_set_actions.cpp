/*
 * Creates, destroys, fills, empties and tests sprite sets while a script runs. The constructors
 * only store references read from the element; these are resolved anew in each run, so a set made
 * by one action can be found by a later one. Creating and destroying go through the container that
 * holds the set, while members are changed on the set itself. A set that does not resolve ends the
 * action quietly, or makes the test false.
 */
#include "actions/sprite_set_actions.h"

#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_registry.h"
#include "script/context.h"

#include <vector>

namespace kesto {
namespace actions {

CreateSpriteSet::CreateSpriteSet(const XmlElement* element)
    : layer(element->readText("layer")), name(element->readText("name"))
{
}

int CreateSpriteSet::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->addSpriteSet(name.evaluate(*context));
    return kActionDone;
}

DestroySpriteSet::DestroySpriteSet(const XmlElement* element) : spriteSet(element->readText("sprite_set")) {}

int DestroySpriteSet::run(Context* context, void**)
{
    SpriteContainer* container = nullptr;
    // The lookup also yields the container holding the set, since removal has to go through it.
    // After removeSpriteSet the pointer `set` must not be used again.
    SpriteSet* set = spriteSet.resolve(*context, &container);
    if (set && container)
        container->removeSpriteSet(set);
    return kActionDone;
}

AddToSpriteSet::AddToSpriteSet(const XmlElement* element)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set")),
      addTo(element->readText("add_to"))
{
}

int AddToSpriteSet::run(Context* context, void**)
{
    SpriteSet* target = addTo.resolve(*context);
    if (!target)
        return kActionDone;
    // The written set has priority and "sprite" is read only without one. A set that is written
    // but not found adds nothing; there is no fallback to the sprite.
    if (spriteSet.isEmpty()) {
        SpriteContainer* container = nullptr;
        if (Sprite* added = sprite.resolve(*context, &container))
            target->addSprite(added, container);
        return kActionDone;
    }
    if (SpriteSet* source = spriteSet.resolve(*context))
        target->addSprites(source->entries);
    return kActionDone;
}

RemoveFromSpriteSet::RemoveFromSpriteSet(const XmlElement* element)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set")),
      removeFrom(element->readText("remove_from"))
{
}

int RemoveFromSpriteSet::run(Context* context, void**)
{
    SpriteSet* target = removeFrom.resolve(*context);
    // Taking entries from a set during a walk would disturb that walk. The request is dropped, not
    // kept for later.
    if (!target || target->isBusy())
        return kActionDone;
    if (spriteSet.isEmpty()) {
        target->removeSprite(sprite.resolve(*context));
        return kActionDone;
    }
    SpriteSet* source = spriteSet.resolve(*context);
    if (!source)
        return kActionDone;
    // A copy: the source may be the target itself.
    std::vector<SpriteSet::Entry> removed = source->entries;
    // If a set of A and B is removed from itself, the copy still delivers B after A has left the
    // target.
    for (const SpriteSet::Entry& entry : removed)
        target->removeSprite(entry.sprite);
    return kActionDone;
}

IfSpriteSetHasSprites::IfSpriteSetHasSprites(const XmlElement* element)
    : ConditionalAction(element), spriteSet(element->readText("sprite_set")), sprite(element->readText("sprite")),
      testMembership(element->findAttribute("sprite") != nullptr)
{
}

bool IfSpriteSetHasSprites::test(Context* context)
{
    SpriteSet* set = spriteSet.resolve(*context);
    if (!set)
        return false;
    // Without the attribute the sprite reference is never resolved, and one entry of whatever
    // sprite is enough.
    if (!testMembership)
        return !set->entries.empty();
    // A sprite that does not resolve counts as no member, so the result is false even when the set
    // has entries.
    const Sprite* member = sprite.resolve(*context);
    return member && set->contains(member);
}

} // namespace actions

void registerSpriteSetActions()
{
    using namespace actions;
    registerAction("create_sprite_set", createFromElement<CreateSpriteSet>);
    registerAction("destroy_sprite_set", createFromElement<DestroySpriteSet>);
    registerAction("add_to_sprite_set", createFromElement<AddToSpriteSet>);
    registerAction("remove_from_sprite_set", createFromElement<RemoveFromSpriteSet>);
    registerAction("if_sprite_set_has_sprites", createFromElement<IfSpriteSetHasSprites>);
}

} // namespace kesto
