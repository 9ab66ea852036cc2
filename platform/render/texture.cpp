/*
 * Creates a renderer texture from DDS bytes and holds the bytes only while the handle is 0. The
 * constructor makes the first attempt and retryCreate repeats it from the same bytes. Success
 * frees them, and the destructor frees whatever is left.
 */
#include "platform/render/texture.h"

#include "core/array_allocation.h"

namespace kesto {

Texture::Texture(void* rawBuffer, const std::uint8_t* data, std::uint32_t size, std::uint32_t& width,
                 std::uint32_t& height)
    : keptBuffer(rawBuffer), keptData(data), keptSize(size)
{
    unsigned w = 0;
    unsigned h = 0;
    if (Renderer* device = renderer())
        handle = device->createTextureFromDds(data, size, w, h);
    width = w;
    height = h;
    // A refused texture may report size 0, which must not be divided by.
    invWidth = w ? 1.0f / static_cast<float>(w) : 0.0f;
    invHeight = h ? 1.0f / static_cast<float>(h) : 0.0f;
    if (handle != 0)
        freeKeptBytes();
}

Texture::~Texture()
{
    if (handle != 0) {
        if (Renderer* device = renderer())
            device->releaseTexture(handle);
    }
    freeKeptBytes();
}

bool Texture::retryCreate()
{
    if (handle != 0)
        return false;
    unsigned width = 0;
    unsigned height = 0;
    if (Renderer* device = renderer())
        handle = device->createTextureFromDds(keptData, keptSize, width, height);
    if (handle == 0)
        return true;
    freeKeptBytes();
    return false;
}

// Nulling the pointers keeps the destructor's later call from freeing the same address twice.
void Texture::freeKeptBytes()
{
    freeArray(keptBuffer);
    keptBuffer = nullptr;
    keptData = nullptr;
}

} // namespace kesto
