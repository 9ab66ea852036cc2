/*
 * Draws random pipe networks until one passes every check, and falls back to a fixed winding path
 * when too many fail. NetworkDraw holds the links as two bit arrays and derives everything else
 * from them: degrees, end points, block kinds and connectedness. Cells are numbered column by
 * column as x * height + y, while links are numbered row by row, so the two kinds of index must
 * not be mixed.
 */
#include "games/rotate_block_network.h"

#include "core/random_stream.h"

#include <algorithm>
#include <cstddef>

namespace kesto {
namespace {

// One network's links and the degrees they give.
class NetworkDraw {
public:
    // Both sizes must be at least 1, since a 0 would turn into a huge array size. A grid 4 wide
    // and 3 high has 4 * 2 = 8 vertical and 3 * 3 = 9 horizontal links.
    NetworkDraw(int width, int height)
        : width_(width), height_(height),
          vertical_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height - 1)),
          horizontal_(static_cast<std::size_t>(height) * static_cast<std::size_t>(width - 1))
    {
    }

    void draw(float level, RandomStream& stream)
    {
        for (std::vector<bool>* links : {&vertical_, &horizontal_})
            for (std::size_t index = 0; index < links->size(); ++index) {
                // The stream steps before its state is read. A state of 2^29 gives the fraction
                // 0.25, so a level of 0.5 makes the link and a level of 0.25 does not.
                stream.step();
                (*links)[index] = level > static_cast<float>(stream.state() * 0x1p-31);
            }
    }

    // The border test comes first and keeps the index inside the array. A link is stored once and
    // read from both ends: up(2, 3) and down(2, 2) look at the same bit, so neighbours cannot
    // disagree about it.
    bool up(int x, int y) const { return y > 0 && vertical_[index(x, y - 1, width_)]; }
    bool down(int x, int y) const { return y < height_ - 1 && vertical_[index(x, y, width_)]; }
    bool left(int x, int y) const { return x > 0 && horizontal_[index(x - 1, y, width_ - 1)]; }
    bool right(int x, int y) const { return x < width_ - 1 && horizontal_[index(x, y, width_ - 1)]; }
    int degree(int x, int y) const { return up(x, y) + down(x, y) + left(x, y) + right(x, y); }

    // The spread check also guarantees at least two end points, which the choice of the source
    // relies on.
    bool accepted(NetworkAllowance allowance) const { return degreesAllowed(allowance) && endsSpread() && joined(); }

    // End points in grid order, x outer.
    std::vector<int> endPoints() const
    {
        std::vector<int> ends;
        for (int x = 0; x < width_; ++x)
            for (int y = 0; y < height_; ++y)
                if (degree(x, y) == 1)
                    ends.push_back(x * height_ + y);
        return ends;
    }

    // Every end point comes out as a destination here; the caller then turns one of them into the
    // source.
    BlockKind kindOf(int x, int y) const
    {
        switch (degree(x, y)) {
        case 0:
            return BlockKind::None;
        case 1:
            return BlockKind::Destination;
        case 2:
            return (up(x, y) && down(x, y)) || (left(x, y) && right(x, y)) ? BlockKind::Line : BlockKind::Angle;
        case 3:
            return BlockKind::Joint;
        default:
            return BlockKind::Cross;
        }
    }

private:
    // The row length is width for vertical links but width - 1 for horizontal ones, because a row
    // has one link fewer than it has cells.
    static std::size_t index(int x, int y, int rowLength)
    {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(rowLength) * static_cast<std::size_t>(y);
    }

    bool degreesAllowed(NetworkAllowance allowance) const
    {
        for (int x = 0; x < width_; ++x)
            for (int y = 0; y < height_; ++y) {
                // Degrees 1 and 2 pass under any allowance, as end points, lines and corners are
                // always permitted.
                int d = degree(x, y);
                if ((d == 0 && !allowance.emptyCells) || (d == 3 && !allowance.joints) ||
                    (d == 4 && !allowance.crosses))
                    return false;
            }
        return true;
    }

    bool endsSpread() const
    {
        std::vector<int> ends = endPoints();
        // Whole-number division: an 8 x 8 grid needs 49 / 7 = 7 end points, while a 5 x 5 grid
        // gets 16 / 7 = 2, which is also the minimum.
        int needed = std::max(2, (width_ - 1) * (height_ - 1) / 7);
        if (static_cast<int>(ends.size()) < needed)
            return false;
        int minX = width_, maxX = -1, minY = height_, maxY = -1;
        for (int cell : ends) {
            minX = std::min(minX, cell / height_);
            maxX = std::max(maxX, cell / height_);
            minY = std::min(minY, cell % height_);
            maxY = std::max(maxY, cell % height_);
        }
        // The outermost end points must span about half the grid in both axes; at 8 x 8 that is at
        // least 7 / 2 = 3 columns and 3 rows apart.
        return maxX - minX >= (width_ - 1) / 2 && maxY - minY >= (height_ - 1) / 2;
    }

    // Spreads from the first linked cell over the links; every linked cell
    // must be reached.
    bool joined() const
    {
        std::vector<char> reached(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
        std::vector<int> open;
        for (int cell = 0; cell < width_ * height_ && open.empty(); ++cell)
            if (degree(cell / height_, cell % height_) > 0) {
                reached[static_cast<std::size_t>(cell)] = 1;
                open.push_back(cell);
            }
        while (!open.empty()) {
            int cell = open.back();
            open.pop_back();
            int x = cell / height_, y = cell % height_;
            // The neighbour's number may lie outside the grid when there is no link, so linked
            // must be tested before reached is indexed. Marking a cell when it is pushed keeps it
            // from being pushed twice.
            auto visit = [&](bool linked, int next) {
                if (linked && !reached[static_cast<std::size_t>(next)]) {
                    reached[static_cast<std::size_t>(next)] = 1;
                    open.push_back(next);
                }
            };
            visit(right(x, y), cell + height_);
            visit(left(x, y), cell - height_);
            visit(down(x, y), cell + 1);
            visit(up(x, y), cell - 1);
        }
        for (int cell = 0; cell < width_ * height_; ++cell)
            if (degree(cell / height_, cell % height_) > 0 && !reached[static_cast<std::size_t>(cell)])
                return false;
        return true;
    }

    int width_;
    int height_;
    std::vector<bool> vertical_;
    std::vector<bool> horizontal_;
};

// Column by column, down the even columns and up the odd ones, so that
// consecutive cells always touch.
std::vector<int> serpentinePath(int width, int height)
{
    // With width 2 and height 3 the path is 0, 1, 2, 5, 4, 3: down the first column, across the
    // bottom and up the second.
    std::vector<int> path;
    for (int x = 0; x < width; ++x)
        for (int step = 0; step < height; ++step)
            path.push_back(x * height + (x % 2 == 0 ? step : height - 1 - step));
    return path;
}

std::vector<BlockKind> serpentineKinds(int width, int height)
{
    std::vector<BlockKind> kinds(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), BlockKind::None);
    std::vector<int> path = serpentinePath(width, height);
    if (path.size() < 2)
        return kinds;
    kinds[static_cast<std::size_t>(path.front())] = BlockKind::Source;
    kinds[static_cast<std::size_t>(path.back())] = BlockKind::Destination;
    for (std::size_t step = 1; step + 1 < path.size(); ++step) {
        // Opposite neighbours on the path lie two cells apart in one axis.
        int before = path[step - 1], after = path[step + 1];
        // On that 2 x 3 grid, cell 1 lies between 0 and 2 in one column and is a line; cell 2 lies
        // between 1 and 5, which share neither column nor row, and is an angle.
        bool sameColumn = before / height == after / height;
        bool sameRow = before % height == after % height;
        kinds[static_cast<std::size_t>(path[step])] = sameColumn || sameRow ? BlockKind::Line : BlockKind::Angle;
    }
    return kinds;
}

} // namespace

GeneratedNetwork generateBlockNetwork(int width, int height, float level, NetworkAllowance allowance,
                                      RandomStream& stream)
{
    GeneratedNetwork result;
    // Leaves before the link arrays are sized, with an empty list of kinds.
    if (width <= 0 || height <= 0)
        return result;
    NetworkDraw network(width, height);
    for (;;) {
        network.draw(level, stream);
        if (network.accepted(allowance))
            break;
        // The count is raised before the comparison, so the fallback result reports exactly
        // kMaxRejectedNetworks rejections.
        if (++result.rejected >= kMaxRejectedNetworks) {
            result.kinds = serpentineKinds(width, height);
            result.fallback = true;
            return result;
        }
    }
    result.kinds.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            result.kinds[static_cast<std::size_t>(x * height + y)] = network.kindOf(x, y);
    std::vector<int> ends = network.endPoints();
    // The list is never empty after acceptance, so the modulo is sound. With 3 end points a state
    // of 7 picks index 1, and the others stay destinations.
    stream.step();
    int source = ends[stream.state() % ends.size()];
    result.kinds[static_cast<std::size_t>(source)] = BlockKind::Source;
    return result;
}

} // namespace kesto
