#pragma once

#include <map>
#include <string>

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

    // Every named link, connected or not.
    std::map<std::string, Link> links;
    // The active graph; the edges of one sprite keep their insertion order.
    std::multimap<Sprite*, Edge> edges;
};

} // namespace kesto
