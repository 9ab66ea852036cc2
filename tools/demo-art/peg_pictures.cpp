/*
 * Draws the three pictures of the peg board from distance functions and adds them to the file list
 * as DDS files. The hole and the peg are each drawn once, and both the picture and the hit mask
 * are made from that canvas, so the two agree pixel for pixel. The sides are multiples of 4, the
 * block size of DXT compression, and the masked pictures' widths are multiples of 8, as
 * hitMaskFile needs.
 */
#include "tools/demo-art/peg_pictures.h"

#include "tools/demo-art/canvas.h"
#include "tools/demo-art/picture_files.h"

#include <cmath>

namespace kesto::art {
namespace {

Colour pegColour(int red, int green, int blue, float alpha = 1.0f)
{
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            alpha};
}

// 800 x 600 and a column and a row more, as every screen's backdrop: warm
// wood darkening downward, with faint grain lines.
Canvas pegBackdrop()
{
    Canvas canvas(804, 604);
    canvas.paint([](float, float y) { return mix(pegColour(92, 58, 34), pegColour(52, 30, 18), y / 600.0f); });
    // Negative inside a line: every 23 rows there is one about 1.6 pixels high, swaying 6 pixels
    // up and down with x. At x = 0 the first is centred on y = 11.5.
    auto grain = [](float x, float y) {
        return std::fabs(std::fmod(y + 6.0f * std::sin(x / 90.0f), 23.0f) - 11.5f) - 0.8f;
    };
    canvas.fillShape(grain, [](float, float) { return pegColour(30, 16, 8, 0.18f); });
    return canvas;
}

// A round hole with a dark rim, 48 x 48.
Canvas pegHole()
{
    Canvas canvas(48, 48);
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 24, 24, 22); },
                     [](float, float) { return pegColour(28, 14, 6); });
    // The inner disc sits 2 pixels lower, so the rim is 6 pixels thick at the top (2 to 8) and 2
    // at the bottom (44 to 46).
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 24, 26, 18); },
                     [](float, float) { return pegColour(12, 6, 2); });
    canvas.bleedEdges(4);
    return canvas;
}

// A gold peg with a light spot, 40 x 40.
Canvas pegPiece()
{
    Canvas canvas(40, 40);
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 20, 20, 18); },
                     [](float, float y) { return mix(pegColour(255, 220, 130), pegColour(190, 120, 40), y / 40.0f); });
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 14, 13, 5); },
                     [](float, float) { return pegColour(255, 250, 230, 0.8f); });
    canvas.bleedEdges(4);
    return canvas;
}

} // namespace

void makePegPictures(std::vector<DataFile>& files)
{
    files.emplace_back("kesto_win/pegs/backdrop.dds", opaquePictureFile(pegBackdrop()));
    Canvas hole = pegHole();
    files.emplace_back("kesto_win/pegs/hole.dds", transparentPictureFile(hole));
    files.emplace_back("kesto_win/pegs/hole.kes", hitMaskFile(hole));
    Canvas peg = pegPiece();
    files.emplace_back("kesto_win/pegs/peg.dds", transparentPictureFile(peg));
    files.emplace_back("kesto_win/pegs/peg.kes", hitMaskFile(peg));
}

} // namespace kesto::art
