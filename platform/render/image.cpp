/*
 * Loads pictures by name and shares them while someone still owns them. loadImage() requests the
 * DDS file and the Image constructor requests the mask; repeated pollLoad() calls then collect
 * both and build the texture. A map of weak pointers finds live images again, and each registered
 * image removes its own entry when destroyed.
 */
#include "platform/render/image.h"

#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "platform/render/texture.h"

#include <map>
#include <utility>

namespace kesto {
namespace {

// Name to a weak owner: the map never keeps an image alive.
std::map<std::string, SharedPtr<Image>>& namedImages()
{
    static std::map<std::string, SharedPtr<Image>> images;
    return images;
}

std::string ddsPath(const std::string& name)
{
    return name + ".dds";
}

std::string maskPath(const std::string& name)
{
    return name + ".kes";
}

} // namespace

Image::Image(std::string imageName) : name(std::move(imageName))
{
    if (!name.empty())
        maskPending = FileLoader::request(defaultLoadOptions(), maskPath(name).c_str()) == kLoadPending;
}

Image::~Image()
{
    // An image made from memory has no map entry, so it must not erase one.
    if (registered)
        namedImages().erase(name);
    // Without a texture the DDS request may still be outstanding.
    if (!texture && !name.empty())
        FileLoader::cancel(ddsPath(name).c_str());
    if (maskPending)
        FileLoader::cancel(maskPath(name).c_str());
    freeArray(maskBuffer);
}

TextureHandle Image::textureHandle() const
{
    return texture ? texture->handle : 0;
}

bool Image::pollLoad()
{
    if (texturePending) {
        // An image built from bytes already has its texture and skips the file loader. For a named
        // one, the poll that receives the file also makes the first retryCreate() call.
        if (!texture) {
            void* raw = nullptr;
            void* data = nullptr;
            std::uint32_t size = 0;
            int answer = FileLoader::fetch(ddsPath(name).c_str(), &raw, &data, &size);
            if (answer == kLoadDone)
                texture = std::make_unique<Texture>(raw, static_cast<const std::uint8_t*>(data), size, width, height);
            // A read that failed ends the wait: the image stays without a
            // texture rather than loading for ever.
            else if (answer == kLoadFailed)
                texturePending = false;
        }
        if (texture)
            texturePending = texture->retryCreate();
    }
    if (maskPending) {
        void* data = nullptr;
        // Any answer but pending ends the wait, failure included, because the mask is optional.
        maskPending = FileLoader::fetch(maskPath(name).c_str(), &maskBuffer, &data, &maskSize) == kLoadPending;
        mask = static_cast<const std::uint8_t*>(data);
    }
    return texturePending || maskPending;
}

SharedPtr<Image> loadImage(const std::string& name)
{
    auto& images = namedImages();
    auto found = images.find(name);
    // An entry whose image is gone tests empty; the name is then loaded afresh and the entry
    // overwritten below.
    if (found != images.end() && found->second)
        return found->second;
    // Requested before the image is constructed, so a refusal leaves no image or mask request to
    // undo.
    if (FileLoader::request(defaultLoadOptions(), ddsPath(name).c_str()) != kLoadPending)
        return {};
    SharedPtr<Image> image(new Image(name));
    images[name] = image.weak();
    image->registered = true;
    return image;
}

SharedPtr<Image> makeImageFromDdsBytes(const std::uint8_t* data, void* rawBuffer, std::uint32_t size)
{
    SharedPtr<Image> image(new Image(std::string()));
    image->texture = std::make_unique<Texture>(rawBuffer, data, size, image->width, image->height);
    return image;
}

void releaseAllImages()
{
    auto& images = namedImages();
    // Starts from begin() each round because deleting an image runs its destructor, which erases
    // the entry and invalidates the iterator. That erase is also what moves the loop forward.
    while (!images.empty()) {
        auto first = images.begin();
        if (!first->second) {
            images.erase(first);
            continue;
        }
        delete first->second.detachRing();
    }
}

} // namespace kesto
