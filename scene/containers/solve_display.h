#pragma once

namespace kesto {

class Sprite;

// Shows solve progress on a flipbook sprite: at once the first page while
// the count has not passed the baseline (-1: none); otherwise it plays page
// by page to the last page once the total is reached, or to the share of the
// way in between. A display of fewer than two pages is left alone. Counts are
// compared as unsigned numbers.
void updateSolveDisplay(int count, int total, Sprite* display, int baseline);

} // namespace kesto
