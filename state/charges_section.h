#pragma once

#include "core/event_policy.h"
#include "state/profile_section.h"

#include <cstdint>
#include <map>
#include <string>

namespace kesto {

// Fired at once after every operation on a charges section, also when it
// changed nothing.
struct EventUpdateChargesArgListType {
    using Policy = Dispatcher;
    void* unused = nullptr;
};

// The charges of one type; a maximum of 0 holds none.
struct ChargeCount {
    std::uint32_t current = 0;
    std::uint32_t maximum = 0;
};

namespace profileSections {

// The "charges" save section: named counters capped by their maximum.
// Looking a type up creates its entry, which is then saved.
class Charges : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // One type per child of any name, taken as written without capping.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // Adds and caps at the maximum; true when nothing was capped.
    bool add(std::uint32_t amount, const std::string& type);
    // Takes the amount when the type holds that many; false, changing
    // nothing, when it does not.
    bool use(std::uint32_t amount, const std::string& type);
    // Lowers the current count to the new maximum; true when the maximum is
    // at least the old count.
    bool setMaximum(std::uint32_t maximum, const std::string& type);
    bool clear(const std::string& type);
    // Every current count to 0; the maxima stay.
    void clearAll();
    // The type's entry, created with zero values when it has none.
    ChargeCount& countOf(const std::string& type);

    std::map<std::string, ChargeCount> types;
};

} // namespace profileSections
} // namespace kesto
