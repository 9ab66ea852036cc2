#include "tools/demo-art/picture_files.h"

#include "core/blob.h"
#include "platform/render/dds.h"
#include "tools/demo-art/block_compression.h"
#include "tools/demo-art/canvas.h"

#include <algorithm>
#include <cstdint>

namespace kesto::art {
namespace {

// Background frame geometry: a frame file is 1024 x 1024; a frame's half
// starts at row 0 or 512; the top of the frame lies at columns 0 to 799,
// rows 0 to 499 of its half; the bottom band's two pieces lie at columns 802
// and 904 on, rows 1 to 400, drawn turned so that a row of the file runs
// across the screen and a column of the file up it.
constexpr int kFrameFileSide = 1024;
constexpr int kHalfHeight = 512;
constexpr int kFrameWidth = 800;
constexpr int kTopHeight = 500;
constexpr int kBandHeight = 100;
constexpr int kPieceWidth = 400;
constexpr int kPieceColumns[2] = {802, 904};

int clampTo(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

// One frame into the half of the file that starts at `top`. Every pixel of
// the half is filled from the nearest pixel of the part it borders, so that
// filtering at a part's edge never reads another part: the top's last rows
// repeat beneath it, and the half's last rows repeat the next frame's first
// row, which the lower frame's top edge is filtered with.
void placeFrame(const Canvas& frame, const Canvas* nextFrame, Canvas& file, int top)
{
    for (int row = 0; row < kHalfHeight; ++row) {
        for (int column = 0; column < kFrameFileSide; ++column) {
            const Canvas& source = nextFrame && row >= kHalfHeight - 6 ? *nextFrame : frame;
            int piece = column < kPieceColumns[1] - 1 ? 0 : 1;
            if (column <= kFrameWidth) {
                int y = &source == &frame ? std::min(row, kTopHeight - 1) : 0;
                file.set(column, top + row, source.at(std::min(column, kFrameWidth - 1), y));
            } else {
                // File row top + 1 + r is screen column r of the piece; file
                // column c + k is screen row 599 - k of the band.
                int screenX = piece * kPieceWidth + clampTo(row - 1, 0, kPieceWidth - 1);
                int k = clampTo(column - kPieceColumns[piece], 0, kBandHeight - 1);
                file.set(column, top + row, frame.at(screenX, kTopHeight + kBandHeight - 1 - k));
            }
        }
    }
}

} // namespace

std::string opaquePictureFile(const Canvas& canvas)
{
    return makeDdsFile(static_cast<std::uint32_t>(canvas.width()), static_cast<std::uint32_t>(canvas.height()),
                       kDdsDxt1, encodeOpaqueBlocks(canvas));
}

std::string transparentPictureFile(const Canvas& canvas)
{
    return makeDdsFile(static_cast<std::uint32_t>(canvas.width()), static_cast<std::uint32_t>(canvas.height()),
                       kDdsDxt5, encodeAlphaBlocks(canvas));
}

std::string hitMaskFile(const Canvas& canvas)
{
    std::string bits(static_cast<std::size_t>(canvas.width()) * canvas.height() / 8, '\0');
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y).alpha < 0.5f)
                continue;
            std::size_t bit = static_cast<std::size_t>(y) * canvas.width() + x;
            bits[bit / 8] = static_cast<char>(bits[bit / 8] | (1 << (bit % 8)));
        }
    }
    return bits;
}

bool backgroundFrameFile(const Canvas& upperFrame, const Canvas& lowerFrame, std::string& file)
{
    Canvas picture(kFrameFileSide, kFrameFileSide, {0.0f, 0.0f, 0.0f, 1.0f});
    placeFrame(upperFrame, &lowerFrame, picture, 0);
    placeFrame(lowerFrame, nullptr, picture, kHalfHeight);
    std::string dds = opaquePictureFile(picture);
    return compressBlob(dds.data(), dds.size(), file);
}

} // namespace kesto::art
