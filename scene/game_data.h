#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace kesto {

// The game's one resident container of shared resources; here, its table of
// named colours.
class GameData {
public:
    // The game data, created on first use.
    static GameData* instance();

    // Colours 0xAARRGGBB by name, from the game data's "colors" section.
    std::map<std::string, std::uint32_t> namedColors;
};

} // namespace kesto
