/*
 * Draws the pipe screen's backdrop and its three blocks and adds them to the file list. One
 * function, pipeBlock, draws each block by layering shapes, later ones covering earlier ones; the
 * destination is then mirrored to open downward. Picture and hit mask come from the same finished
 * canvas, so the mask follows the mirrored shape too.
 */
#include "tools/demo-art/pipe_pictures.h"

#include "tools/demo-art/canvas.h"
#include "tools/demo-art/picture_files.h"

#include <string>
#include <utility>

namespace kesto::art {
namespace {

Colour pipeColour(int red, int green, int blue, float alpha = 1.0f)
{
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            alpha};
}

Canvas pipeBackdrop()
{
    Canvas canvas(804, 604);
    canvas.paint([](float, float y) { return mix(pipeColour(20, 40, 70), pipeColour(8, 16, 34), y / 600.0f); });
    return canvas;
}

// A block's tile with a pipe from the centre to the top edge (and to the
// bottom one when `through`), and a round end in the middle when `end`.
Canvas pipeBlock(bool through, float endRadius, bool hollowEnd)
{
    Canvas canvas(64, 64);
    // The alpha of 0.6 lies above the 0.5 from which hitMaskFile sets a bit, so the tile counts as
    // hit and not just the pipe on it.
    canvas.fillShape([](float x, float y) { return roundedBoxDistance(x, y, 32, 32, 30, 30, 8); },
                     [](float, float) { return pipeColour(40, 60, 90, 0.6f); });
    float bottom = through ? 64.0f : 32.0f;
    // The pipe is 18 pixels wide, from x = 23 to 41. Centre and half height are both bottom / 2,
    // so it starts at the top edge and ends at y = 32 or 64.
    canvas.fillShape([bottom](float x, float y) { return roundedBoxDistance(x, y, 32, bottom / 2.0f, 9, bottom / 2.0f, 2); },
                     [](float, float) { return pipeColour(225, 230, 240); });
    if (endRadius > 0.0f) {
        canvas.fillShape([endRadius](float x, float y) { return circleDistance(x, y, 32, 32, endRadius); },
                         [](float, float) { return pipeColour(225, 230, 240); });
        // Painted over the disc in the tile's colour, but opaque, to hide the pipe beneath: a
        // radius of 18 leaves a ring 6 pixels wide around a hollow of radius 12.
        if (hollowEnd)
            canvas.fillShape([endRadius](float x, float y) { return circleDistance(x, y, 32, 32, endRadius - 6); },
                             [](float, float) { return pipeColour(40, 60, 90); });
    }
    canvas.bleedEdges(4);
    return canvas;
}

// A tile open at its bottom only: the top-open pipe turned upside down.
Canvas flipped(const Canvas& source)
{
    Canvas canvas(source.width(), source.height());
    // Row 0 takes row 63 of a 64-pixel tile. The end's centre at y = 32 is the middle, so it stays
    // in place.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            canvas.set(x, y, source.at(x, source.height() - 1 - y));
    return canvas;
}

} // namespace

void makePipePictures(std::vector<DataFile>& files)
{
    files.emplace_back("kesto_win/pipes/backdrop.dds", opaquePictureFile(pipeBackdrop()));
    const std::pair<const char*, Canvas> blocks[] = {
        {"pipe_source", pipeBlock(false, 16, false)},
        {"pipe_line", pipeBlock(true, 0, false)},
        {"pipe_destination", flipped(pipeBlock(false, 18, true))},
    };
    for (const auto& [name, block] : blocks) {
        std::string stem = std::string("kesto_win/pipes/") + name;
        files.emplace_back(stem + ".dds", transparentPictureFile(block));
        files.emplace_back(stem + ".kes", hitMaskFile(block));
    }
}

} // namespace kesto::art
