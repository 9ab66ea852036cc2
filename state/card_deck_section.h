#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "card_deck" save section: the player's card collection for the card game. It keeps nothing yet, so its element
// is written empty and read as nothing.
class CardDeck : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
