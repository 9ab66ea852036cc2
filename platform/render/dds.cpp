#include "platform/render/dds.h"

namespace kesto {
namespace {

constexpr std::uint32_t kFourCCLastByte = 87;

std::uint32_t readU32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

const std::uint8_t* parseDdsHeader(const std::uint8_t* file, std::uint32_t fileSize, int& format,
                                   std::uint32_t& width, std::uint32_t& height, std::uint32_t& byteCount)
{
    format = kDdsUnknown;
    width = height = byteCount = 0;
    if (!file || fileSize < 20)
        return nullptr;
    height = readU32(file + 12);
    width = readU32(file + 16);
    if (fileSize <= kFourCCLastByte)
        return nullptr;
    std::uint8_t last = file[kFourCCLastByte];
    if (last < '1' || last > '5')
        return nullptr;
    int index = last - '1';
    std::uint64_t blockBytes = index == kDdsDxt1 ? 8 : 16;
    std::uint64_t bytes = std::uint64_t{width / 4} * (height / 4) * blockBytes;
    std::uint64_t start = 4 + std::uint64_t{readU32(file + 4)};
    // The level must lie inside the file; a damaged file is an unknown format.
    if (start + bytes > fileSize)
        return nullptr;
    format = index;
    byteCount = static_cast<std::uint32_t>(bytes);
    return file + start;
}

} // namespace kesto
