#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kesto {

class Sprite;
class SpriteContainer;
struct XmlElement;

// The walkable spots of a layer: a directed weighted graph whose nodes are
// sprites of the layer, with named links that can be switched on and off.
class NavigationNetwork {
public:
    struct Link {
        Sprite* from = nullptr;
        bool bothWays = true;
        Sprite* to = nullptr;
        unsigned weight = 1;
    };
    struct Edge {
        Sprite* to = nullptr;
        unsigned weight = 1;
    };

    // A "navigation_network" element: each child a node (the layer's sprite
    // of its "name"), each of its children a link to the sprite of its
    // "sprite"; a node or link that names no sprite gives null ends.
    NavigationNetwork(const XmlElement* element, SpriteContainer* layer);

    // Adds the link's edge, and the reverse edge of a link both ways, again:
    // enabling an enabled link adds second copies. Nothing for an unknown name.
    void enableLink(std::string_view name);
    // Removes the first copy of the link's edge (and of its reverse edge).
    void disableLink(std::string_view name);

    // Whether some path leads from one sprite to the other; true from a
    // sprite to itself. Null ends never lead anywhere.
    bool isReachable(const Sprite* from, const Sprite* to) const;
    // The sprite after `from` on the cheapest path to `to`; among paths of
    // equal cost, the one whose first differing edge comes earlier (in the
    // document, then in the order of enabling) wins. Null when `from` is `to`
    // or no path exists.
    Sprite* nextStep(const Sprite* from, const Sprite* to) const;

    // Every named link, connected or not.
    std::map<std::string, Link, std::less<>> links;
    // The active graph; the edges of one sprite keep their insertion order.
    std::multimap<Sprite*, Edge> edges;

private:
    void addEdge(Sprite* from, Sprite* to, unsigned weight);
    void removeEdge(Sprite* from, Sprite* to);
};

} // namespace kesto
