#pragma once

#include "core/event_policy.h"
#include "state/profile_section.h"

#include <cstdint>
#include <map>
#include <string>

namespace kesto {

// Fired at once after every change of a tokens section.
struct EventUpdateTokensArgListType {
    using Policy = Dispatcher;
    void* unused = nullptr;
};

// The tokens of one type: gained less removed, and that total at the mark.
struct TokenCount {
    std::uint32_t total = 0;
    std::uint32_t marked = 0;
};

namespace profileSections {

// The "tokens" save section: a count per token type (the empty name is the
// type of tokens added without one), one counter of tokens spent over all
// types, and a mark that a level starts from. Looking a type up creates its
// entry, which is then saved.
class Tokens : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // "spent" and "mark_spent" on the element, then one type per child of
    // any name; an "amount" above "total" raises the total to it.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // Over all types, wrapping as unsigned 32-bit sums do.
    std::uint32_t sumTotals() const;
    std::uint32_t sumMarked() const;
    // What may still be spent, and what was gained since the mark; neither
    // goes below 0, so a count that fell under the spent or marked one never
    // turns into billions.
    std::uint32_t available() const;
    std::uint32_t gainedSinceMark() const;

    void add(std::uint32_t amount, const std::string& type);
    // Never takes a total below 0.
    void remove(std::uint32_t amount, const std::string& type);
    // Checks nothing: callers test the available tokens first.
    void spend(std::uint32_t amount);
    void mark();
    // Every type's total, or with oneType that type's alone, back to its
    // marked count; in both cases the spent counter goes back to the mark's.
    void resetToMark(bool oneType, const std::string& type);
    // The type's entry, created with zero counts when it has none.
    TokenCount& countOf(const std::string& type);

    std::uint32_t spent = 0;
    std::uint32_t markSpent = 0;
    std::map<std::string, TokenCount> types;
};

} // namespace profileSections

// The profile display fields "tokens" (what the profile may spend) and
// "lifetime_tokens" (every token gained, or those of the field's "type").
void registerTokenFields();

} // namespace kesto
