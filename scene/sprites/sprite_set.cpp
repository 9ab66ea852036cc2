/*
 * Keeps an ordered list of sprites with their containers, filled by calls or from XML. Both
 * constructors end up subscribed to the layer and sprite destroy events, whose handlers drop
 * entries that would otherwise dangle. Calls that edit the list are ignored while the set is busy;
 * the handlers are not.
 */
#include "scene/sprites/sprite_set.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite.h"
#include "script/scene_events.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kesto {
SpriteSet::SpriteSet(std::string setName) : name(std::move(setName))
{
    Event<EventDestroyingLayerArgListType>::connect(this, &SpriteSet::onDestroyingLayer, layerConnection_);
    Event<EventDestroyingSpriteArgListType>::connect(this, &SpriteSet::onDestroyingSprite, spriteConnection_);
}

// Delegating first connects the destroy handlers before any child is added.
SpriteSet::SpriteSet(const XmlElement* element, const Context& context) : SpriteSet(element->readText("name"))
{
    ActionSetRef setForAll(element->readText("action_set"), false);
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "sprite") != 0) {
            if (SpriteSet* other = SpriteSetRef(child->readText("name")).resolve(context))
                addSprites(other->entries);
            continue;
        }
        SpriteContainer* container = nullptr;
        Sprite* sprite = ObjectRef(child->readText("name")).resolve(context, &container);
        if (!sprite)
            continue;
        // Action sets are resolved once per sprite, with that sprite in the context, so the shared
        // reference is looked up anew for each one.
        Context spriteContext{context.container, sprite, nullptr};
        if (const char* own = child->findAttribute("action_set"))
            sprite->setActionSet(ActionSetRef(own, false).resolve(spriteContext));
        else if (!setForAll.isEmpty())
            sprite->setActionSet(setForAll.resolve(spriteContext));
        addSprite(sprite, container);
    }
}

SpriteSet::~SpriteSet()
{
    // Fired first, while the set is still whole, so that holders can drop their pointers to it.
    fireEvent<EventDestroyingSpriteSetArgListType>(this);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    Event<EventDestroyingSpriteArgListType>::disconnect(spriteConnection_);
}

void SpriteSet::addSprite(Sprite* sprite, SpriteContainer* container)
{
    if (sprite && !isBusy())
        entries.push_back(Entry{container, sprite});
}

void SpriteSet::addSprites(const std::vector<Entry>& others)
{
    if (others.empty() || isBusy())
        return;
    // A copy first: the members may be this set's own.
    std::vector<Entry> added = others;
    // Adding a set holding a, b to itself gives a, b, a, b; inserting straight from its own
    // entries would read storage that the insert may move.
    entries.insert(entries.end(), added.begin(), added.end());
}

void SpriteSet::removeSprite(const Sprite* sprite)
{
    if (sprite && !isBusy())
        std::erase_if(entries, [sprite](const Entry& entry) { return entry.sprite == sprite; });
}

void SpriteSet::clear()
{
    if (!isBusy())
        entries.clear();
}

Sprite* SpriteSet::entry(std::size_t index, SpriteContainer** outContainer) const
{
    // Past the end outContainer is left unwritten, so callers must test the returned sprite first.
    if (index >= entries.size())
        return nullptr;
    if (outContainer)
        *outContainer = entries[index].container;
    return entries[index].sprite;
}

bool SpriteSet::contains(const Sprite* sprite) const
{
    return std::any_of(entries.begin(), entries.end(), [sprite](const Entry& entry) { return entry.sprite == sprite; });
}

// Also while busy: the members must not outlive their container.
void SpriteSet::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    std::erase_if(entries, [&args](const Entry& entry) { return entry.container == args.container; });
}

// Also while busy: a walk reads its entries by index and never holds one
// across a step that may destroy a sprite.
void SpriteSet::onDestroyingSprite(const EventDestroyingSpriteArgListType& args)
{
    // Later entries move down: when entry 1 goes, the old entry 2 becomes entry 1.
    std::erase_if(entries, [&args](const Entry& entry) { return entry.sprite == args.sprite; });
}

} // namespace kesto
