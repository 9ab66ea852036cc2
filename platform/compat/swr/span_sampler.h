#pragma once

// Texels along one row of pixels whose texture coordinate steps by (du, dv)
// per pixel, in any direction: the rows of turned and projected quads.

#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/row_ops.h"
#include "platform/compat/swr/texels.h"

#include <cstdint>

namespace compat::swr {

// out[i] = the texel sampled at (u + i x du, v + i x dv), i < count.
using SpanSampler = void (*)(const RowOps& ops, const Texels& texels, std::int64_t u, std::int64_t v, std::int64_t du,
                             std::int64_t dv, int count, std::uint32_t* out);

SpanSampler spanSampler(Filter filter, Address address);

} // namespace compat::swr
