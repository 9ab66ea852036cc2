#pragma once

namespace kesto {

// Registers what the layers ask of the puzzles: their solve states, the
// reading of their solve sections and the states' figures; and the actions
// on grid placements.
void registerPuzzleNames();

} // namespace kesto
