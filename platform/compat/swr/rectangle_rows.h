#pragma once

// The texels of the rows of an axis-aligned rectangle whose texture
// coordinate u follows the column alone and v the row alone (every sprite
// drawn unturned): the columns' texels and weights are found once per draw,
// and each texel row is filtered across once and kept for the pixel rows
// that read it, so a bilinear pixel costs one interpolation across and one
// down instead of three.

#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/row_ops.h"
#include "platform/compat/swr/texels.h"

#include <cstdint>
#include <vector>

namespace compat::swr {

// The sampled texel of pixel i is lerpPixel(upper[i], lower[i], weight).
struct SourceRows {
    const std::uint32_t* upper;
    const std::uint32_t* lower;
    std::uint32_t weight;
};

class RectangleRows {
public:
    RectangleRows(const Texels& texels, Filter filter, Address address, const RowOps& ops);

    // The texels of `count` pixels whose coordinates are u + i x du and v,
    // valid until the next call.
    SourceRows row(std::int64_t u, std::int64_t du, std::int64_t v, int count);

private:
    // Texel row `y` (after addressing) filtered across the columns.
    const std::uint32_t* across(int y, int keep);
    void findColumns(std::int64_t u, std::int64_t du, int count);
    // Sets directStart_ for the columns found.
    void findDirectStart();
    int address(int i, int size, int mask) const;

    const Texels& texels_;
    Filter filter_;
    Address address_;
    const RowOps& ops_;
    // The columns found for this start and step.
    std::int64_t u_ = 0;
    std::int64_t du_ = 0;
    int count_ = -1;
    // Per column: the left and right texel and the weight between them.
    std::vector<int> left_;
    std::vector<int> right_;
    std::vector<std::uint32_t> weight_;
    // Columns [runBegin_, runEnd_) read texels runTexel_ + column - runBegin_
    // and the next one to the right with the weight runWeight_.
    int runBegin_ = 0;
    int runEnd_ = 0;
    int runTexel_ = 0;
    std::uint32_t runWeight_ = 0;
    // When every column reads texel directStart_ + column unweighted, the
    // texture's rows serve as they are; else -1.
    int directStart_ = -1;
    // Two texel rows filtered across; y -1 holds none.
    struct Across {
        int y = -1;
        const std::uint32_t* pixels = nullptr;
        std::vector<std::uint32_t> store;
    };
    Across across_[2];
};

} // namespace compat::swr
