#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct Context;
struct EventDestroyingLayerArgListType;
struct EventDestroyingSpriteArgListType;
struct XmlElement;

// A named, ordered group of sprites, possibly of several containers, that
// actions treat as one target. It does not own its sprites, and a sprite may
// be in it more than once; the members of a container leave when that
// container is destroyed, and a sprite's entries when the sprite is.
//
// While busyCount is not 0 a walker is starting work for each member, and
// add, remove and clear change nothing. Walkers add 1 before their walk and
// take it back when they are done.
class SpriteSet {
public:
    struct Entry {
        SpriteContainer* container = nullptr;
        Sprite* sprite = nullptr;
    };

    explicit SpriteSet(std::string setName);
    // A "sprite_set" element, read in the context of the layer being loaded:
    // a "sprite" child adds the sprite its "name" path finds (one that finds
    // none adds nothing) and gives it its own "action_set" or else the
    // element's; any other child adds the members its "name" set has now.
    SpriteSet(const XmlElement* element, const Context& context);
    // Tells the holders of the set that it goes.
    ~SpriteSet();

    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    // Appends a member; nothing for a null sprite.
    void addSprite(Sprite* sprite, SpriteContainer* container);
    // Appends the members in order (also those of this set itself).
    void addSprites(const std::vector<Entry>& others);
    // Removes every entry of the sprite.
    void removeSprite(const Sprite* sprite);
    void clear();
    // The sprite of entry `index` and, when asked, its container; null past
    // the last entry.
    Sprite* entry(std::size_t index, SpriteContainer** outContainer = nullptr) const;
    bool contains(const Sprite* sprite) const;
    bool isBusy() const { return busyCount != 0; }

    std::vector<Entry> entries;
    std::string name;
    int busyCount = 0;

private:
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);
    void onDestroyingSprite(const EventDestroyingSpriteArgListType& args);

    int layerConnection_ = 0;
    int spriteConnection_ = 0;
};

} // namespace kesto
