#pragma once

// Bilinear sampling along a span whose four texels per pixel all lie inside
// the texture (no addressing): out[i] is sample<Linear, Clamp> at
// (u + i x du, v + i x dv), several pixels at a time.

#include "platform/compat/swr/texels.h"

#include <cstdint>

namespace compat::swr {

void bilinearInsideSse2(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int count,
                        std::uint32_t* out);
// Compiled for AVX2 (bilinear_inside_avx2.cpp): only where the processor has it.
void bilinearInsideAvx2(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int count,
                        std::uint32_t* out);

} // namespace compat::swr
