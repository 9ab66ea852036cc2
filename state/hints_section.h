#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "hints" save section: the hints the player holds. It keeps nothing yet, so its element
// is written empty and read as nothing.
class Hints : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
