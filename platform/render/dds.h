#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kesto {

// Format indexes of the DDS reader: DXT1 to DXT5, and unknown (no pixel data).
inline constexpr int kDdsDxt1 = 0;
inline constexpr int kDdsDxt3 = 2;
inline constexpr int kDdsDxt5 = 4;
inline constexpr int kDdsUnknown = 5;

// Reads the top level of a DDS file of `fileSize` bytes: width and height
// from the header, the format from the last byte of the pixel format's
// FourCC, and the level's byte count ((width / 4) x (height / 4) x block
// bytes). Answers the pixel data, which starts 4 + header size bytes in. A
// file too short for its header or its level answers null with the unknown
// format (width and height are still given when the header holds them).
const std::uint8_t* parseDdsHeader(const std::uint8_t* file, std::uint32_t fileSize, int& format,
                                   std::uint32_t& width, std::uint32_t& height, std::uint32_t& byteCount);

// The bytes of a DDS file as the reader takes it: the magic, a header of 124
// bytes with the size and the FourCC "DXTn" of the format (kDdsDxt1 to
// kDdsDxt5), then the top level's blocks as given. The data tools write
// pictures with it.
std::string makeDdsFile(std::uint32_t width, std::uint32_t height, int format, std::string_view level);

} // namespace kesto
