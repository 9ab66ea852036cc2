/*
 * Keeps the membership of sprite sets as plain names, in a map from layer name to set name to
 * member list. store copies a live set into the map and restore looks the names up again in the
 * loaded layers, while read and write move the same map from and to XML.
 */
#include "state/sprite_set_section.h"

#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"

namespace kesto::profileSections {
namespace {

// The sprite of that name; null when the container holds none, where
// findSprite would give the container's default sprite in its place.
Sprite* namedSprite(const SpriteContainer& container, const std::string& spriteName)
{
    auto found = container.spritesByName.find(spriteName);
    return found != container.spritesByName.end() ? found->second : nullptr;
}

} // namespace

void SpriteSet::read(const XmlElement* element)
{
    // Elements are taken whatever their names; a layer or set named twice at
    // one level: the later element wins.
    for (const XmlElement* layer = element->firstChild; layer; layer = layer->nextSibling) {
        Sets& sets = layers[decodeXmlEntities(layer->findAttribute("name"))];
        // The subscript returns the existing entry for a repeated name, so it is emptied first:
        // with layer "a" given twice, holding set "x" and then "y", only "y" remains. Layers the
        // document does not mention keep what they had.
        sets.clear();
        for (const XmlElement* set = layer->firstChild; set; set = set->nextSibling) {
            Members& members = sets[decodeXmlEntities(set->findAttribute("name"))];
            members.clear();
            for (const XmlElement* member = set->firstChild; member; member = member->nextSibling)
                members.emplace_back(decodeXmlEntities(member->findAttribute("layer")),
                                     decodeXmlEntities(member->findAttribute("name")));
        }
    }
}

void SpriteSet::write(XmlWriter& writer)
{
    for (const auto& [layerName, sets] : layers) {
        writer.beginElement("layer");
        writer.writeStringAttribute("name", layerName);
        for (const auto& [setName, members] : sets) {
            writer.beginElement("sprite_set");
            writer.writeStringAttribute("name", setName);
            for (const auto& [memberLayer, memberSprite] : members) {
                writer.beginElement("sprite");
                writer.writeStringAttribute("name", memberSprite);
                writer.writeStringAttribute("layer", memberLayer);
                writer.endElement();
            }
            writer.endElement();
        }
        writer.endElement();
    }
}

void SpriteSet::store(const SpriteContainer* container, const ::kesto::SpriteSet* set)
{
    if (!container || !set)
        return;
    // An empty set still gets a record, so restoring it empties the live set, unlike a set that
    // was never stored.
    Members& members = layers[container->name][set->name];
    members.clear();
    for (const ::kesto::SpriteSet::Entry& entry : set->entries)
        members.emplace_back(entry.container ? entry.container->name : std::string(), entry.sprite->name);
}

void SpriteSet::restore(const SpriteContainer* container, ::kesto::SpriteSet* set) const
{
    if (!container || !set || set->isBusy())
        return;
    auto layer = layers.find(container->name);
    if (layer == layers.end())
        return;
    auto members = layer->second.find(set->name);
    if (members == layer->second.end())
        return;
    // Cleared only after both lookups succeed, so a set without a record keeps its members.
    set->clear();
    // Members go back in stored order. With (hall, key) and (attic, lamp) stored and attic not
    // loaded, the set gets only key; the record itself is unchanged, so a later restore can still
    // find lamp.
    for (const auto& [memberLayer, memberSprite] : members->second) {
        SpriteContainer* memberContainer = LayerStack::findByName(memberLayer);
        if (Sprite* sprite = memberContainer ? namedSprite(*memberContainer, memberSprite) : nullptr)
            set->addSprite(sprite, memberContainer);
    }
}

} // namespace kesto::profileSections
