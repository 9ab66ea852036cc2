#include "platform/compat/swr/rectangle_rows.h"

#include "platform/compat/swr/shortcuts.h"

#include <cstring>

namespace compat::swr {

RectangleRows::RectangleRows(const Texels& texels, Filter filter, Address address, const RowOps& ops)
    : texels_(texels), filter_(filter), address_(address), ops_(ops)
{
}

int RectangleRows::address(int i, int size, int mask) const
{
    return address_ == Address::Clamp ? texelIndex<Address::Clamp>(i, size, mask)
                                      : texelIndex<Address::Wrap>(i, size, mask);
}

SourceRows RectangleRows::row(std::int64_t u, std::int64_t du, std::int64_t v, int count)
{
    if (count != count_ || u != u_ || du != du_)
        findColumns(u, du, count);
    int vi = wholeTexels(v);
    int top = address(vi, texels_.height, texels_.maskY);
    std::uint32_t weight = filter_ == Filter::Linear ? texelWeight(v) : 0;
    // With no weight the bottom row adds nothing.
    if (weight == 0)
        return {across(top, -1), nullptr, 0};
    int bottom = address(vi + 1, texels_.height, texels_.maskY);
    const std::uint32_t* upper = across(top, bottom);
    return {upper, across(bottom, top), weight};
}

void RectangleRows::findColumns(std::int64_t u, std::int64_t du, int count)
{
    u_ = u;
    du_ = du;
    count_ = count;
    std::int64_t first = 0;
    std::int64_t last = count;
    keepInside(u, du, texels_.width, first, last);
    runBegin_ = runEnd_ = 0;
    if (shortcutsEnabled() && first < last && stepsOneTexel(u + du * first, du, static_cast<int>(last - first))) {
        // Every column of the run shares the first one's weight, and its
        // texels lie inside, where addressing changes nothing.
        std::int64_t start = u + du * first;
        runBegin_ = static_cast<int>(first);
        runEnd_ = static_cast<int>(last);
        runTexel_ = wholeTexels(start);
        runWeight_ = filter_ == Filter::Linear ? texelWeight(start) : 0;
    }
    auto size = static_cast<std::size_t>(count);
    left_.resize(size);
    right_.resize(size);
    weight_.resize(size);
    // Only the columns outside the run look up texels and weights of their
    // own.
    auto eachColumn = [&](int from, int to) {
        for (int c = from; c < to; ++c) {
            std::int64_t cu = u + du * c;
            int ui = wholeTexels(cu);
            left_[c] = address(ui, texels_.width, texels_.maskX);
            right_[c] = filter_ == Filter::Linear ? address(ui + 1, texels_.width, texels_.maskX) : left_[c];
            weight_[c] = filter_ == Filter::Linear ? texelWeight(cu) : 0;
        }
    };
    eachColumn(0, runBegin_);
    eachColumn(runEnd_, count);
    findDirectStart();
    for (Across& a : across_)
        a.y = -1;
}

void RectangleRows::findDirectStart()
{
    directStart_ = -1;
    if (runBegin_ == runEnd_ || (filter_ == Filter::Linear && runWeight_ != 0))
        return;
    // Sampled at pixel centres, a sprite at a whole position at its own size
    // reads its texels with weight 0, and its last column clamps onto the
    // texel next in line: such columns outside the run keep the row the
    // texture's own.
    int start = runTexel_ - runBegin_;
    auto inLine = [&](int c) { return weight_[c] == 0 && left_[c] == start + c; };
    for (int c = 0; c < runBegin_; ++c)
        if (!inLine(c))
            return;
    for (int c = runEnd_; c < count_; ++c)
        if (!inLine(c))
            return;
    directStart_ = start;
}

const std::uint32_t* RectangleRows::across(int y, int keep)
{
    for (const Across& a : across_) {
        if (a.y == y)
            return a.pixels;
    }
    Across& slot = across_[0].y == keep ? across_[1] : across_[0];
    slot.y = y;
    const std::uint32_t* texels = texels_.row(y);
    // A row read texel for texel, unweighted, is the texture's own.
    if (directStart_ >= 0) {
        slot.pixels = texels + directStart_;
        return slot.pixels;
    }
    slot.store.resize(static_cast<std::size_t>(count_));
    std::uint32_t* out = slot.store.data();
    // Point columns have no weight and the same texel left and right.
    auto eachColumn = [&](int from, int to) {
        for (int c = from; c < to; ++c)
            out[c] = lerpPixel(texels[left_[c]], texels[right_[c]], weight_[c]);
    };
    eachColumn(0, runBegin_);
    eachColumn(runEnd_, count_);
    int run = runEnd_ - runBegin_;
    // Weight 0 leaves the left texels as they are.
    if (filter_ == Filter::Point || runWeight_ == 0)
        std::memcpy(out + runBegin_, texels + runTexel_, static_cast<std::size_t>(run) * sizeof *out);
    else
        ops_.lerp(out + runBegin_, texels + runTexel_, texels + runTexel_ + 1, runWeight_, run);
    slot.pixels = out;
    return out;
}

} // namespace compat::swr
