#pragma once

#include "state/profile_section.h"

#include <cstdint>
#include <vector>

namespace kesto {

// How a profile did on one level. The time is the game clock's, in ms.
struct LevelResult {
    std::int32_t levelIndex = 0;
    std::int32_t rank = 0;
    std::uint32_t time = 0;
    std::uint32_t score = 0;
};

namespace profileSections {

// The "levels" save section: the best result of each level played, and the
// level the level actions work on, which is not saved.
class Levels : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // Every child of any name is one result, kept as it stands: the file's
    // duplicates are not merged. An old "passed" reads as pass or fail.
    void read(const XmlElement* element) override;
    // One "score" per result; rank none is written without "rank".
    void write(XmlWriter& writer) override;

    // The first result of the level; null when it has none.
    const LevelResult* findResult(std::int32_t levelIndex) const;
    // Keeps the better of the stored result and this one: a higher rank, or
    // at an equal rank a higher score; the time never decides. True when the
    // new one was stored.
    bool recordResult(const LevelResult& result);
    std::uint32_t countAtLeast(std::int32_t rank) const;
    // The highest level passed or better; -1 when none was.
    std::int32_t highestPassedIndex() const;

    std::vector<LevelResult> results;
    std::int32_t currentLevel = 0;
};

} // namespace profileSections

// The profile display fields "levels_passed" and "current_level".
void registerLevelFields();

} // namespace kesto
