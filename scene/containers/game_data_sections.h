#pragma once

namespace kesto {

// The sections of the game data document, into their registry in order:
// "colors", "screen_sequence", "loading_screen".
void registerGameDataSections();

} // namespace kesto
