#pragma once

#include "state/profile_section.h"

#include <cstdint>
#include <map>
#include <string>

namespace kesto::profileSections {

// The "inventory_limits" save section: the item limits a script changed. The
// items' current limits belong to the active profile: activating applies the
// section to them, and capturing or deactivating stores those that differ
// from the items' defaults.
class InventoryLimits : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // Every child, of any name; one without "name" is skipped.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;
    void activate() override;
    void capture() override;
    void deactivate() override;

    std::map<std::string, std::uint32_t> limits;
};

} // namespace kesto::profileSections
