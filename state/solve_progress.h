#pragma once

namespace kesto {

// Lets the layers' solve sections reach the game state: the active profile
// hears of their blocks and keeps the item list's "all_found_actions", and
// the blocks and documents test the game's flags.
void registerSolveProgress();

} // namespace kesto
