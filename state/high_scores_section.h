#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "high_scores" save section: the best scores per name. It keeps nothing yet, so its element
// is written empty and read as nothing.
class HighScores : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
