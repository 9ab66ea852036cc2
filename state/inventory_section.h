#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "inventory" save section: the items the player carries. It keeps nothing yet, so its element
// is written empty and read as nothing.
class Inventory : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
