#pragma once

namespace kesto {

class Sprite;

// Shows solve progress on a flipbook sprite: the first page while the count
// has not passed the baseline (-1: none), the last once the total is reached,
// and the share of the way in between otherwise. A display of fewer than two
// pages is left alone. Counts are compared as unsigned numbers.
void updateSolveDisplay(int count, int total, Sprite* display, int baseline);

} // namespace kesto
