/*
 * Keeps an ordered list of sprites, each with the container it came from. The set listens for the
 * destruction of containers from construction to destruction, so entries leave before they dangle.
 * On its own destruction it fires an event so that holders can drop their pointer.
 */
#include "scene/sprite_set.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/scene_events.h"
#include "script/object_ref.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kesto {

SpriteSet::SpriteSet(std::string setName) : name(std::move(setName))
{
    Event<EventDestroyingLayerArgListType>::connect(this, &SpriteSet::onDestroyingLayer, layerConnection_);
}

// Delegates first, so the event connection exists before any child is added; a missing name gives
// an empty one.
SpriteSet::SpriteSet(const XmlElement* element, const Context& context)
    : SpriteSet(element->findAttribute("name") ? element->findAttribute("name") : "")
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "sprite") != 0)
            continue;
        const char* path = child->findAttribute("name");
        SpriteContainer* container = nullptr;
        Sprite* sprite = ObjectRef(path ? path : "").resolve(context, &container);
        addSprite(sprite, container);
    }
}

SpriteSet::~SpriteSet()
{
    // Fired while the name and entries are still intact for listeners to read.
    fireEvent<EventDestroyingSpriteSetArgListType>(this);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

void SpriteSet::addSprite(Sprite* sprite, SpriteContainer* container)
{
    // Duplicates are not checked: a sprite added twice has two entries.
    if (sprite && busyCount == 0)
        entries.push_back(Entry{container, sprite});
}

bool SpriteSet::contains(const Sprite* sprite) const
{
    return std::any_of(entries.begin(), entries.end(), [sprite](const Entry& entry) { return entry.sprite == sprite; });
}

// Also while busy: the members must not outlive their container.
void SpriteSet::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // The remaining entries keep their order.
    std::erase_if(entries, [&args](const Entry& entry) { return entry.container == args.container; });
}

} // namespace kesto
