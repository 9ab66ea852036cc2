/*
 * Draws the pictures of the airfield screen in code and appends them to the caller's list as named
 * data files. Small helpers each return a finished canvas, from a paint function, a polygon or a
 * rounded box; addPicture then turns one canvas into a picture and its hit mask, so the two agree
 * in shape. Nothing is written to disk here.
 */
#include "tools/demo-art/airfield_pictures.h"

#include "tools/demo-art/canvas.h"
#include "tools/demo-art/picture_files.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kesto::art {
namespace {

// Red, green and blue are given from 0 to 255 and scaled to 0 to 1, so 255 becomes 1.0; alpha is
// already on that scale.
Colour airfieldColour(int red, int green, int blue, float alpha = 1.0f)
{
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            alpha};
}

// A dark green radar scope centred on the runway, with range rings, and a
// darker control panel on the right; 804 x 604 in whole blocks.
Canvas radarBackdrop()
{
    // 804 x 604 is 201 x 151 blocks of 4 x 4 pixels.
    Canvas canvas(804, 604);
    Colour deep = airfieldColour(6, 28, 14);
    Colour ring = airfieldColour(40, 140, 70);
    canvas.paint([&](float x, float y) {
        float distance = std::hypot(x - 300.0f, y - 300.0f);
        // The share of the second colour grows with the distance and reaches 1 at 420 pixels. The
        // cap matters in the corners: (0, 0) is about 424 away.
        Colour colour = mix(airfieldColour(12, 52, 26), deep, std::min(distance / 420.0f, 1.0f));
        for (float radius : {90.0f, 180.0f, 270.0f})
            if (std::fabs(distance - radius) < 1.0f)
                colour = mix(colour, ring, 0.6f);
        // Tested last, so the panel replaces scope and rings from x = 600 on.
        if (x >= 600.0f)
            colour = airfieldColour(18, 24, 30);
        return colour;
    });
    return canvas;
}

// A plane seen from above, pointing up: fuselage, wings and tail.
Canvas planeIcon(const Colour& colour)
{
    // The outline runs from the nose down the right side and back up the left, mirrored about x =
    // 16, the middle of the canvas.
    Canvas canvas(32, 32);
    canvas.fillPolygon({{16, 1}, {19, 10}, {30, 17}, {30, 20}, {19, 17}, {18, 26}, {23, 30}, {23, 31},
                        {9, 31}, {9, 30}, {14, 26}, {13, 17}, {2, 20}, {2, 17}, {13, 10}},
                       colour);
    canvas.bleedEdges(2);
    return canvas;
}

Canvas filledBox(int width, int height, const Colour& colour, float radius)
{
    Canvas canvas(width, height);
    float halfWidth = static_cast<float>(width) * 0.5f;
    float halfHeight = static_cast<float>(height) * 0.5f;
    canvas.fillShape(
        [=](float x, float y) {
            // The half sizes are one pixel short, which leaves a margin all round: a 40 x 8 canvas
            // holds a 38 x 6 box.
            return roundedBoxDistance(x, y, halfWidth, halfHeight, halfWidth - 1.0f, halfHeight - 1.0f, radius);
        },
        [&](float, float) { return colour; });
    canvas.bleedEdges(2);
    return canvas;
}

// Grey tarmac with a dashed centre line.
Canvas runwayStrip()
{
    // Six dashes of 12 pixels start 24 apart, at x = 12 to 132, on rows 15 and 16, the middle of
    // the 32.
    Canvas canvas = filledBox(160, 32, airfieldColour(110, 112, 118), 3.0f);
    for (int dash = 0; dash < 6; ++dash)
        for (int x = 12 + dash * 24; x < 24 + dash * 24; ++x)
            for (int y = 15; y < 17; ++y)
                canvas.set(x, y, airfieldColour(240, 240, 240));
    return canvas;
}

void addPicture(std::vector<DataFile>& files, const std::string& name, const Canvas& canvas)
{
    std::string stem = "kesto_win/airfield/" + name;
    files.emplace_back(stem + ".dds", transparentPictureFile(canvas));
    files.emplace_back(stem + ".kes", hitMaskFile(canvas));
}

} // namespace

void addAirfieldPictures(std::vector<DataFile>& files)
{
    // The backdrop is opaque and gets no hit mask; the nine pictures after it add two files each,
    // 19 in all.
    files.emplace_back("kesto_win/airfield/backdrop.dds", opaquePictureFile(radarBackdrop()));
    addPicture(files, "plane", planeIcon(airfieldColour(150, 255, 170)));
    addPicture(files, "plane_selected", planeIcon(airfieldColour(255, 214, 90)));
    addPicture(files, "leader", filledBox(40, 8, airfieldColour(150, 255, 170, 0.8f), 1.0f));
    addPicture(files, "runway", runwayStrip());
    addPicture(files, "track", filledBox(16, 208, airfieldColour(70, 80, 96), 4.0f));
    addPicture(files, "thumb", filledBox(40, 16, airfieldColour(200, 210, 230), 4.0f));
    addPicture(files, "needle", filledBox(8, 64, airfieldColour(255, 214, 90), 2.0f));
    addPicture(files, "quadrant", filledBox(24, 24, airfieldColour(60, 120, 210), 4.0f));
    addPicture(files, "update", filledBox(160, 48, airfieldColour(60, 120, 210), 8.0f));
}

} // namespace kesto::art
