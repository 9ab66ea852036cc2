#pragma once

#include "state/profile_section.h"

#include <string>

namespace kesto::profileSections {

// The "current_screen" save section: the name of a screen to come back to,
// which "set_screen" with "restore" loads. Saved as the attribute "screen"
// of its element, written also when empty.
class CurrentScreen : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // Empty at creation.
    std::string screen;
};

} // namespace kesto::profileSections
