#pragma once

#include "state/profile_section.h"

#include <string>
#include <vector>

namespace kesto::profileSections {

// The "card_deck" save section: the names of the cards the player owns, in
// the order they were added; the card game deals the player's deck from it.
class CardDeck : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // Every child's "name" appends a card.
    void read(const XmlElement* element) override;
    // One "card" element per card.
    void write(XmlWriter& writer) override;

    std::vector<std::string> cards;
};

} // namespace kesto::profileSections
