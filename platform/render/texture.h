#pragma once

#include "platform/render/renderer.h"

#include <cstdint>

namespace kesto {

// One renderer texture made from the bytes of a DDS file, owned by exactly
// one Image. The bytes are kept until the renderer accepts them; a renderer
// that refused (a lost device) is asked again on every poll.
class Texture {
public:
    // Takes over the raw allocation holding the file and asks the renderer
    // for the texture; the file's width and height go to the image.
    Texture(void* rawBuffer, const std::uint8_t* data, std::uint32_t size, std::uint32_t& width,
            std::uint32_t& height);
    ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Asks again while the renderer has not accepted the texture; true while
    // it still has not.
    bool retryCreate();

    void* keptBuffer;
    const std::uint8_t* keptData;
    std::uint32_t keptSize;
    TextureHandle handle = 0;
    float invWidth = 0.0f;
    float invHeight = 0.0f;

private:
    void freeKeptBytes();
};

} // namespace kesto
