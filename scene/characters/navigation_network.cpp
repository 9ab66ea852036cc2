/*
 * Builds the graph of sprites that walks are planned on, and switches its named links afterwards.
 * The constructor resolves the names once, so the layer's sprites must exist by then. Connected
 * links go into the edges, and named ones are also kept in links, connected or not. Enabling and
 * disabling read that record and change only the edges, so a link that starts unconnected can be
 * switched on later.
 */
#include "scene/characters/navigation_network.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"

namespace kesto {
namespace {

Sprite* spriteNamedBy(SpriteContainer* layer, const XmlElement* element, const char* attributeName)
{
    const char* spriteName = element->findAttribute(attributeName);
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
                addEdge(link.from, link.to, link.weight);
                if (link.bothWays)
                    addEdge(link.to, link.from, link.weight);
            }
            const char* linkName = child->findAttribute("name");
            // A later link of the same name replaces the record, but the edges of the earlier one
            // stay.
            if (linkName && *linkName)
                links[linkName] = link;
        }
    }
}

void NavigationNetwork::addEdge(Sprite* from, Sprite* to, unsigned weight)
{
    // A multimap puts equal keys in insertion order, which decides between paths of equal cost.
    edges.emplace(from, Edge{to, weight});
}

void NavigationNetwork::removeEdge(Sprite* from, Sprite* to)
{
    auto [first, last] = edges.equal_range(from);
    for (auto edge = first; edge != last; ++edge) {
        // Weights are not compared: of two parallel edges the older goes, whichever link added it.
        if (edge->second.to == to) {
            edges.erase(edge);
            return;
        }
    }
}

void NavigationNetwork::enableLink(std::string_view name)
{
    auto found = links.find(name);
    if (found == links.end())
        return;
    const Link& link = found->second;
    addEdge(link.from, link.to, link.weight);
    if (link.bothWays)
        addEdge(link.to, link.from, link.weight);
}

void NavigationNetwork::disableLink(std::string_view name)
{
    auto found = links.find(name);
    if (found == links.end())
        return;
    const Link& link = found->second;
    removeEdge(link.from, link.to);
    if (link.bothWays)
        removeEdge(link.to, link.from);
}

} // namespace kesto
