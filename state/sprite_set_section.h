#pragma once

#include "state/profile_section.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kesto {

class SpriteContainer;
class SpriteSet;

namespace profileSections {

// The "sprite_set" save section: which sprites belonged to a named sprite
// set, per layer name and set name. A member is kept as the names of its
// container and its sprite, so it is found again once its layer is loaded.
class SpriteSet : public ProfileSection {
public:
    // (container name, sprite name) in the set's member order.
    using Members = std::vector<std::pair<std::string, std::string>>;
    using Sets = std::map<std::string, Members, std::less<>>;

    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // The members of the set, which the container holds, replace those stored
    // under the two names.
    void store(const SpriteContainer* container, const ::kesto::SpriteSet* set);
    // The stored members replace those of the set, each found in its own
    // container (LayerStack::findByName) by its name; a member whose
    // container or sprite is gone is left out. Nothing when the set was never stored, or while it
    // is busy.
    void restore(const SpriteContainer* container, ::kesto::SpriteSet* set) const;

    std::map<std::string, Sets, std::less<>> layers;
};

} // namespace profileSections
} // namespace kesto
