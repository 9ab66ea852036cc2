/*
 * Builds a layer's graph in one pass over its element tree. Each link is resolved to two sprites,
 * entered as edges when it is connected, and also stored by name when it has one.
 */
#include "scene/navigation_network.h"

#include "core/xml_element.h"
#include "scene/sprite_container.h"
#include "script/bool_attribute.h"

namespace kesto {
namespace {

Sprite* spriteNamedBy(SpriteContainer* layer, const XmlElement* element, const char* attributeName)
{
    const char* spriteName = element->findAttribute(attributeName);
    // A missing attribute is looked up as an empty name, so no null reaches the search.
    return layer->findSprite(spriteName ? spriteName : "");
}

} // namespace

NavigationNetwork::NavigationNetwork(const XmlElement* element, SpriteContainer* layer)
{
    for (const XmlElement* node = element->firstChild; node; node = node->nextSibling) {
        Sprite* from = spriteNamedBy(layer, node, "name");
        for (const XmlElement* child = node->firstChild; child; child = child->nextSibling) {
            Link link{from, getBoolAttribute(child, "both_ways", true), spriteNamedBy(layer, child, "sprite"), 1};
            child->readUnsigned("weight", link.weight, 1);
            if (getBoolAttribute(child, "connected", true)) {
                edges.emplace(link.from, Edge{link.to, link.weight});
                // A link from A to B of weight 3 gives two edges, A to B and B to A, both of
                // weight 3.
                if (link.bothWays)
                    edges.emplace(link.to, Edge{link.from, link.weight});
            }
            const char* linkName = child->findAttribute("name");
            // A repeated name replaces the earlier link in this map, but the edges of the earlier
            // one stay.
            if (linkName && *linkName)
                links[linkName] = link;
        }
    }
}

} // namespace kesto
