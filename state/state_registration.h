#pragma once

namespace kesto {

// Registers the names of game state in their order: the profile section
// types, then the game state's actions, then the resource items, then what the scene asks of the game
// state: whether an inventory item exists, and the solve progress and flags; last
// the profile display fields of the game state.
void registerGameStateNames();

} // namespace kesto
