#pragma once

#include "state/profile_section.h"

namespace kesto::profileSections {

// The "game_clock" save section. The game clock belongs to the run, not to a
// player: it is neither saved with a profile nor restored from one, so the
// section's element is written empty and read as nothing.
class GameClock : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
};

} // namespace kesto::profileSections
