#pragma once

#include "state/profile_section.h"

#include <map>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;

namespace screenItems {
class GridControl;
}

namespace profileSections {

// The "grid_control" save section: the placement of every grid that was
// saved, so that a grid shows it again when its layer loads. A grid's key is
// its layer's name, ":" and its sprite's name; nothing removes a key.
class GridControl : public ProfileSection {
public:
    // A cell and the piece on it, each as the object path "layer:sprite".
    struct Placement {
        std::string cell;
        std::string piece;
    };

    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // Every child is one grid under its "sprite", its children the
    // placements; a later grid of a key replaces an earlier one.
    void read(const XmlElement* element) override;
    // A "grid" element per key, an "occupy" element per placement.
    void write(XmlWriter& writer) override;

    bool hasGrid(const screenItems::GridControl& grid) const;
    // Replaces what the grid's key holds with the grid's occupied cells, in
    // cell order.
    void storeGrid(const screenItems::GridControl& grid);
    // Places the stored pieces of the layer's grid sprite, in stored order;
    // nothing when the key is absent.
    void restoreGrid(screenItems::GridControl& grid, const SpriteContainer* layer, const Sprite* sprite) const;

    std::map<std::string, std::vector<Placement>> grids;
};

} // namespace profileSections
} // namespace kesto
