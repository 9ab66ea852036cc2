#pragma once

#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;

// A named, ordered group of sprites, possibly from several containers, that
// actions treat as one target. The set does not own its sprites; the same
// sprite may be in it more than once. Its destruction is announced so that
// holders of the set drop it.
class SpriteSet {
public:
    struct Entry {
        SpriteContainer* container = nullptr;
        Sprite* sprite = nullptr;
    };

    explicit SpriteSet(std::string setName) : name(std::move(setName)) {}
    ~SpriteSet();

    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    // Appends the sprite; nothing for null.
    void addSprite(Sprite* sprite, SpriteContainer* container);

    std::vector<Entry> entries;
    std::string name;
};

} // namespace kesto
