#pragma once

#include <cstdint>
#include <vector>

namespace kesto {

class RandomStream;

// The kinds of a pipe block; the codes are the puzzle's.
enum class BlockKind : std::int32_t {
    Source = 0,
    Destination = 1,
    Line = 2,
    Angle = 3,
    Joint = 4,
    Cross = 5,
    None = 6,
};

// What a generated network may hold besides lines, corners and end points.
struct NetworkAllowance {
    bool joints = false;
    bool crosses = false;
    bool emptyCells = false;
};

// A random path network on a width x height grid, drawn from the stream.
// Each try draws one value per possible link (the vertical links in index
// order x + width y, then the horizontal ones x + (width - 1) y), and a link
// exists when `level` exceeds the draw as a fraction. A network is accepted
// when its cell degrees are allowed, it has enough end points spread far
// enough, and all its linked cells form one network; the source is then
// the end point at one more draw mod their count.
//
// Tries are bounded: after kMaxRejectedNetworks rejections (which took that
// many times the link count in draws) the grid takes a serpentine path over
// every cell instead, drawing nothing more: a source at its first cell, a
// destination at its last, lines and corners between; a 1 x 1 grid is one
// empty cell.
struct GeneratedNetwork {
    // Kinds by cell, index x height + y (column by column).
    std::vector<BlockKind> kinds;
    int rejected = 0;
    bool fallback = false;
};

inline constexpr int kMaxRejectedNetworks = 10000;

GeneratedNetwork generateBlockNetwork(int width, int height, float level, NetworkAllowance allowance,
                                      RandomStream& stream);

} // namespace kesto
