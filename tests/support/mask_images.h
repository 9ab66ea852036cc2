#pragma once

#include "core/shared_ptr.h"
#include "platform/render/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {

// An image that exists only for its 1-bit mask: width x height pixels at the
// current mask scale, its mask bytes held here in a buffer of exactly their
// size (so that a read past the end is caught by the address sanitizer).
class MaskImage {
public:
    MaskImage(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> maskBytes)
        : bytes_(std::move(maskBytes)), image_(new Image(std::string()))
    {
        image_->width = width;
        image_->height = height;
        image_->texturePending = false;
        image_->mask = bytes_.empty() ? nullptr : bytes_.data();
        image_->maskSize = static_cast<std::uint32_t>(bytes_.size());
    }

    const SharedPtr<Image>& image() const { return image_; }

private:
    std::vector<std::uint8_t> bytes_;
    SharedPtr<Image> image_;
};

// Mask bytes of a width x height grid of cells (rows of `width` bits, least
// significant bit first) with the given cells set.
inline std::vector<std::uint8_t> maskBytes(int width, int height, const std::vector<std::pair<int, int>>& cells)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((width * height + 7) / 8), 0);
    for (auto [x, y] : cells) {
        int bit = y * width + x;
        bytes[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    return bytes;
}

} // namespace kesto::test
