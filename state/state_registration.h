#pragma once

namespace kesto {

// Registers the names of game state in their order: the profile section
// types, then the resource items.
void registerGameStateNames();

} // namespace kesto
