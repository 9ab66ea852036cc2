#pragma once

#include "state/profile_section.h"

#include <set>
#include <string>
#include <string_view>

namespace kesto {
namespace profileSections {

// The "flags" save section: named booleans that scripts set to remember
// story progress.
class Flags : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // One "flag" element per saved name, in set order; the queued names are
    // neither written nor read.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // False for the empty name; else whether the name is saved, queued or a
    // flag of the system configuration.
    bool isSet(std::string_view flagName) const;

    // Written to the profiles file.
    std::set<std::string, std::less<>> saved;
    // Count as set at once; kept in memory only.
    std::set<std::string, std::less<>> queued;
};

} // namespace profileSections

// The flags the system configuration defines: always set, never saved.
std::set<std::string, std::less<>>& globalFlags();
// Flags::isSet on the active profile; false without one.
bool activeFlagIsSet(std::string_view flagName);
// The flag as a document being walked sees it: until the profiles have been
// read from their file, only the flags of the system configuration count.
bool documentFlagIsSet(std::string_view flagName);

// Fills the global flags from the system configuration when it loads.
void connectFlagHooks();

} // namespace kesto
