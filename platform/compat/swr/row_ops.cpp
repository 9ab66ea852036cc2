/*
 * Builds the SSE2 table of row loops at compile time, and asks the processor whether the AVX2
 * table can be used instead, falling back to SSE2 when it cannot.
 */
#include "platform/compat/swr/row_ops.h"

#include "platform/compat/swr/bilinear_inside.h"
#include "platform/compat/swr/row_kernels.h"
#include "platform/compat/swr/sse2_lanes.h"

namespace compat::swr {
namespace {

constexpr RowOps kSse2RowOps = rowOpsOver<Sse2Lanes>(bilinearInsideSse2);

} // namespace

const RowOps* rowOpsFor(VectorWidth width)
{
    if (width == VectorWidth::Sse2)
        return &kSse2RowOps;
    return __builtin_cpu_supports("avx2") ? avx2RowOps() : nullptr;
}

const RowOps& rowOps()
{
    const RowOps* widest = rowOpsFor(VectorWidth::Avx2);
    return widest ? *widest : kSse2RowOps;
}

} // namespace compat::swr
