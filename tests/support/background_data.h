#pragma once

#include "tests/support/kesto_pack.h"

#include <cstdint>
#include <string>

namespace kesto::test {

class TempFolder;

// The colours (RGB 565) that tell the frames of a test background apart: its
// top 800 x 500 and the left and right pieces of its bottom band. Each
// channel is either off or full.
struct FrameColours {
    std::uint16_t top = 0;
    std::uint16_t leftBand = 0;
    std::uint16_t rightBand = 0;
};
FrameColours frameColours(std::uint32_t frame);
// The colour of that kind a drawn pixel shows: each channel of the pixel
// that is more than half on is full.
std::uint16_t paletteColourOf(std::uint32_t pixel);

// Frame file n of a test background as stored: a compressed blob of a
// 1024 x 1024 DXT1 picture holding frame 2n in its upper half and frame
// 2n + 1 in its lower half, each in the colours above.
std::string frameFileBlob(std::uint32_t file);

// The files of an animated background "kesto_win/backgrounds/<name>.kbg"
// (the document text as the author writes it) and the frame files that
// `frameCount` frames need.
DataFiles backgroundFiles(const std::string& name, std::uint32_t frameCount, const std::string& document);
// The same files written as loose files into the folder, the document
// scrambled as the engine stores it.
void writeBackground(const TempFolder& folder, const std::string& name, std::uint32_t frameCount,
                     const std::string& document);

} // namespace kesto::test
