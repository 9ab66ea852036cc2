#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "grid_control" save section: the piece positions of the grid boards. It keeps nothing yet, so its element
// is written empty and read as nothing.
class GridControl : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
