#pragma once

#include "scene/sprites/sprite_state.h"
#include "state/profile_section.h"

#include <map>
#include <memory>
#include <string>

namespace kesto {

class Sprite;
class SpriteContainer;

namespace profileSections {

// The "sprite_state" save section: the saved state of named sprites, per
// layer name and sprite name. Records hold names and values only, so they
// outlive the layers they describe.
class SpriteState : public ProfileSection {
public:
    using Records = std::map<std::string, std::unique_ptr<::kesto::SpriteState>, std::less<>>;

    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // The record of the sprite in that container is cleared and filled from
    // the sprite (Sprite::saveState).
    void store(const SpriteContainer* container, const Sprite* sprite);
    // Applies the sprite's record; nothing when it was never stored.
    void restore(const SpriteContainer* container, Sprite* sprite) const;

    std::map<std::string, Records, std::less<>> layers;
};

} // namespace profileSections
} // namespace kesto
