#include "tools/demo-art/confetti_pictures.h"

#include "tools/demo-art/canvas.h"
#include "tools/demo-art/picture_files.h"

namespace kesto::art {
namespace {

// 16 x 8: a ribbon of 12 x 5 with rounded corners, shaded a little so that
// the tint shows a fold.
Canvas confettiPiece()
{
    Canvas canvas(16, 8);
    canvas.fillShape([](float x, float y) { return roundedBoxDistance(x, y, 8, 4, 6, 2.5f, 1.5f); },
                     [](float, float y) {
                         float shade = 0.8f + 0.2f * (y - 1.5f) / 5.0f;
                         return Colour{shade, shade, shade, 1.0f};
                     });
    canvas.bleedEdges(2);
    return canvas;
}

} // namespace

void makeConfettiPictures(std::vector<DataFile>& files)
{
    files.emplace_back("kesto_win/title/confetti.dds", transparentPictureFile(confettiPiece()));
}

} // namespace kesto::art
