/*
 * Finds the size, format and pixel data in a DDS file's bytes, and builds such files from finished
 * blocks. Both directions use the same offsets, counted from the start of the file with its 4-byte
 * magic, so the parser finds what the writer put there. The parser copies nothing: its answer
 * points into the caller's buffer and lives no longer than that.
 */
#include "platform/render/dds.h"

namespace kesto {
namespace {

constexpr std::uint32_t kHeaderSize = 124;
constexpr std::uint32_t kHeightAt = 12;
constexpr std::uint32_t kWidthAt = 16;
constexpr std::uint32_t kFourCCAt = 84;
constexpr std::uint32_t kFourCCLastByte = kFourCCAt + 3;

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
    height = readU32(file + kHeightAt);
    width = readU32(file + kWidthAt);
    if (fileSize <= kFourCCLastByte)
        return nullptr;
    std::uint8_t last = file[kFourCCLastByte];
    if (last < '1' || last > '5')
        return nullptr;
    int index = last - '1';
    std::uint64_t blockBytes = index == kDdsDxt1 ? 8 : 16;
    // Sides are divided down to whole blocks: a 64 x 32 DXT1 level is 16 x 8 blocks of 8 bytes,
    // 1024 in all, and a side below 4 gives 0 bytes.
    std::uint64_t bytes = std::uint64_t{width / 4} * (height / 4) * blockBytes;
    // The header size is taken from the file and may be huge, so the sum is kept in 64 bits, where
    // it cannot wrap past the check below.
    std::uint64_t start = 4 + std::uint64_t{readU32(file + 4)};
    // The level must lie inside the file; a damaged file is an unknown format.
    if (start + bytes > fileSize)
        return nullptr;
    format = index;
    byteCount = static_cast<std::uint32_t>(bytes);
    return file + start;
}

std::string makeDdsFile(std::uint32_t width, std::uint32_t height, int format, std::string_view level)
{
    std::string file(4 + kHeaderSize, '\0');
    auto put32 = [&file](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file.replace(0, 4, "DDS ");
    put32(4, kHeaderSize);
    put32(kHeightAt, height);
    put32(kWidthAt, width);
    file.replace(kFourCCAt, 3, "DXT");
    file[kFourCCLastByte] = static_cast<char>('1' + format);
    file.append(level);
    return file;
}

} // namespace kesto
