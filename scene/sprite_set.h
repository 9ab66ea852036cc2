#pragma once

#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct Context;
struct EventDestroyingLayerArgListType;
struct XmlElement;

// A named, ordered group of sprites, possibly of several containers, that
// actions treat as one target. It does not own its sprites; the members of a
// container leave when that container is destroyed.
class SpriteSet {
public:
    struct Entry {
        SpriteContainer* container = nullptr;
        Sprite* sprite = nullptr;
    };

    explicit SpriteSet(std::string setName);
    // A "sprite_set" element: its "sprite" children, each the sprite its
    // "name" path finds in the context (one that finds none adds nothing).
    SpriteSet(const XmlElement* element, const Context& context);
    // Tells the holders of the set that it goes.
    ~SpriteSet();

    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    // Appends a member; nothing for a null sprite or while the set is busy.
    void addSprite(Sprite* sprite, SpriteContainer* container);
    bool contains(const Sprite* sprite) const;

    std::vector<Entry> entries;
    std::string name;
    // Holds of walkers that must not see the membership change.
    int busyCount = 0;

private:
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    int layerConnection_ = 0;
};

} // namespace kesto
