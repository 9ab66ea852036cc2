#pragma once

#include <cstdint>

namespace kesto {

// A built-in splash picture: a compressed blob whose inflated bytes are the
// picture's pixels, three bytes each in the order red, blue, green, rows from
// the top, scrambled with the counter starting at 0.
struct SplashPicture {
    const std::uint8_t* blob;
    std::uint32_t blobSize;
    int width;
    int height;
};

// 427 x 200 pixels.
const SplashPicture& largeSplashPicture();
// 203 x 95 pixels.
const SplashPicture& smallSplashPicture();

} // namespace kesto
