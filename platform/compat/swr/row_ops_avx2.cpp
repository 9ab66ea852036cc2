// The row loops compiled for AVX2. Everything this file includes is included
// before the target changes, so no function shared with other files is
// compiled for AVX2; only the loops below are, and row_ops.cpp calls them
// only where the processor has AVX2.

#include "platform/compat/swr/avx2_lanes.h"
#include "platform/compat/swr/avx2_target.h"
#include "platform/compat/swr/bilinear_inside.h"
#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/pixel_ops.h"
#include "platform/compat/swr/row_ops.h"

#include <cstdint>

SWR_AVX2_BEGIN
#include "platform/compat/swr/row_kernels.h"

namespace compat::swr {
namespace {

constexpr RowOps kAvx2RowOps = rowOpsOver<Avx2Lanes>(bilinearInsideAvx2);

} // namespace
} // namespace compat::swr

SWR_AVX2_END

namespace compat::swr {

const RowOps* avx2RowOps()
{
    return &kAvx2RowOps;
}

} // namespace compat::swr
