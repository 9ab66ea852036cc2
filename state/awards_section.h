#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "awards" save section: the awards the player has earned. It keeps nothing yet, so its element
// is written empty and read as nothing.
class Awards : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
