#pragma once

#include <cstdint>

namespace kesto::test {

// The fifth frame of the program in its default 800 x 600 window: the splash
// on black, drawn by Direct3D 10 (the first back end), which samples the
// picture at pixel centres. The headless run and the screenshot of the
// desktop run match it.
inline constexpr std::uint64_t kSplashFrameHash = 0x398d3dde3822c048ull;
// The same frame from the Direct3D 9 and 8 back ends, which sample pixels at
// their corners.
inline constexpr std::uint64_t kSplashFrameHashAtCorners = 0x88c5e9435e62fbeull;

} // namespace kesto::test
