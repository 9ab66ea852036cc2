#pragma once

#include "core/shared_ptr.h"
#include "platform/render/renderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kesto {

class Texture;

// A picture for drawing, shared by name: the DDS file "<name>.dds" loads into
// a renderer texture and, beside it, the optional hit mask "<name>.kes" (one
// bit per square of 2^mask_scale pixels, rows of width >> mask_scale bits,
// least significant bit first). Both load asynchronously and independently;
// the scene polls until neither is pending.
class Image {
public:
    // Requests the mask file; the texture's file was requested by the caller.
    explicit Image(std::string name);
    ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Advances loading; true while the texture or the mask is still pending.
    bool pollLoad();
    // The renderer's texture, 0 while there is none.
    TextureHandle textureHandle() const;

    // Empty for an image made from bytes in memory.
    std::string name;
    void* maskBuffer = nullptr;
    const std::uint8_t* mask = nullptr;
    // The bytes of the mask file; a shorter file than the picture needs
    // leaves the missing cells clear.
    std::uint32_t maskSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool texturePending = true;
    bool maskPending = false;
    std::unique_ptr<Texture> texture;
    // Whether the image holds an entry of the named-image map.
    bool registered = false;
};

// A strong owner of the named image: the one already loaded or loading, or a
// new one whose "<name>.dds" request was accepted; empty when the file layer
// refused the request.
SharedPtr<Image> loadImage(const std::string& name);
// An unnamed image (no mask, not shared) over a DDS file in memory; the
// texture takes the raw allocation over. Its first poll confirms the texture.
SharedPtr<Image> makeImageFromDdsBytes(const std::uint8_t* data, void* rawBuffer, std::uint32_t size);
// Shutdown: every image of the map is deleted and every pointer to it emptied.
void releaseAllImages();

} // namespace kesto
