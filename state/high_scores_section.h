#pragma once

#include "state/profile_section.h"

#include <cstdint>
#include <map>
#include <string>

namespace kesto::profileSections {

// The "high_scores" save section: the best value of each named score.
class HighScores : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // Each child of any name sets the value of its "type"; a later one of the
    // same type wins.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // The stored value of the type, created as 0, which is then saved.
    std::uint32_t& value(const std::string& type) { return scores[type]; }

    std::map<std::string, std::uint32_t> scores;
};

} // namespace kesto::profileSections
