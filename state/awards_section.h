#pragma once

#include "state/profile_section.h"

#include <map>
#include <set>
#include <string>

namespace kesto::profileSections {

// The "awards" save section: the awards earned, per game mode; awards that
// hold in every mode are kept under the empty mode name. Awards are never
// taken away.
class Awards : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // Each child of any name is a mode whose children name its awards; a
    // later mode of the same name replaces the earlier one's awards.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    bool hasAward(const std::string& mode, const std::string& award) const;
    void addAward(const std::string& mode, const std::string& award);

    std::map<std::string, std::set<std::string>> modes;
};

} // namespace kesto::profileSections
