#pragma once

#include <cstdint>

namespace kesto::test {

// The fifth frame of the program in its default 800 x 600 window: the splash
// on black. The headless run and the screenshot of the desktop run match it.
inline constexpr std::uint64_t kSplashFrameHash = 0x88c5e9435e62fbeull;

} // namespace kesto::test
