#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "inventory_limits" save section: how many of each item the player may carry. It keeps nothing yet, so its element
// is written empty and read as nothing.
class InventoryLimits : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
