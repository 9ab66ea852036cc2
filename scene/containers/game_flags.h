#pragma once

#include <string_view>

namespace kesto {

// The game's flags as the scene reads them. The flags live with the game
// state, which registers its tests at start-up; until then no flag is set.
struct GameFlagTests {
    // Whether the flag is set for the active profile.
    bool (*activeIsSet)(std::string_view flagName) = nullptr;
    // Whether the flag is set for a document being walked: until the profiles
    // have been read from their file, only the system configuration's count.
    bool (*documentIsSet)(std::string_view flagName) = nullptr;
};

void registerGameFlagTests(const GameFlagTests& tests);
bool activeGameFlagIsSet(std::string_view flagName);
bool documentGameFlagIsSet(std::string_view flagName);

} // namespace kesto
