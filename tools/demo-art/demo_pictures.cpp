/*
 * Draws the demo's pictures on canvases in memory and appends them, encoded, to the caller's list
 * as pairs of path and bytes. The drawing functions build a picture from back to front: a gradient
 * or base shape, then details over it, then bleedEdges where the surroundings are clear.
 * makeDemoPictures chooses the path and the encoding: opaque for the screens' backdrops,
 * transparent for the rest, with a hit mask for buttons, spinner and panel, and two frames to a
 * file for the sky.
 */
#include "tools/demo-art/demo_pictures.h"

#include "tools/demo-art/airfield_pictures.h"
#include "tools/demo-art/canvas.h"
#include "tools/demo-art/confetti_pictures.h"
#include "tools/demo-art/credits_picture.h"
#include "tools/demo-art/picture_files.h"
#include "tools/demo-art/sparkle_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kesto::art {
namespace {

constexpr float kPi = 3.14159265f;

Colour rgb(int red, int green, int blue, float alpha = 1.0f)
{
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            alpha};
}

// A screen's picture: a vertical gradient with soft round glows laid over
// it, 800 x 600 and a column and a row more, in whole blocks of 4 x 4. A
// background gives its screen the size right - left by bottom - top, so the
// screens' documents take the rectangle 0 to 800 by 0 to 600 of it.
Canvas backdrop(const Colour& top, const Colour& bottom, const std::vector<std::array<float, 4>>& glows,
                const Colour& glowColour)
{
    Canvas canvas(804, 604);
    // The rows below 600 run slightly past the bottom colour, to a t of about 1.006, as mix does
    // not clamp.
    canvas.paint([&](float, float y) { return mix(top, bottom, y / 600.0f); });
    // Plain locals rather than structured bindings, which not every compiler
    // lets a lambda capture.
    for (const std::array<float, 4>& glow : glows) {
        float x = glow[0];
        float y = glow[1];
        float radius = glow[2];
        float strength = glow[3];
        canvas.fillShape([&](float px, float py) { return circleDistance(px, py, x, y, radius); },
                         [&](float px, float py) {
                             // Falls from 1 in the middle to 0 at the rim. Squared, it leaves a
                             // quarter of the strength halfway out: 0.35 becomes 0.0875.
                             float fade = 1.0f - std::hypot(px - x, py - y) / radius;
                             Colour colour = glowColour;
                             colour.alpha = strength * fade * fade;
                             return colour;
                         });
    }
    return canvas;
}

// Each glow is x, y, radius and strength. The horizon line covers y 428.5 to 431.5, its opacity
// rising from 0 at the left to 0.5 at x = 400 and back to 0 at 800. In the columns beyond, the
// sine turns negative and blend skips the pixel.
Canvas titleBackdrop()
{
    Canvas canvas = backdrop(rgb(27, 42, 74), rgb(90, 58, 110),
                             {{120, 110, 90, 0.35f}, {650, 160, 140, 0.25f}, {420, 480, 180, 0.2f},
                              {720, 520, 70, 0.3f}, {260, 360, 50, 0.3f}},
                             rgb(255, 214, 170));
    // A horizon line of light across the lower third.
    canvas.fillShape([](float, float y) { return std::fabs(y - 430.0f) - 1.5f; },
                     [](float x, float) { return rgb(255, 230, 200, 0.5f * std::sin(kPi * x / 800.0f)); });
    return canvas;
}

// The loading screen's: one dark colour, which the blocks keep exactly.
Canvas loadingBackdrop()
{
    // With equal ends, mix returns the same colour in every row, and with no glows the last
    // argument goes unused.
    return backdrop(rgb(24, 28, 48), rgb(24, 28, 48), {}, rgb(0, 0, 0));
}

// A stripe lies where x + y, modulo 80, is between 28 and 52. That is 24 along a row but about 17
// pixels straight across, since the stripes run diagonally.
Canvas secondBackdrop()
{
    Canvas canvas = backdrop(rgb(18, 70, 78), rgb(40, 120, 100), {{400, 300, 260, 0.2f}}, rgb(200, 255, 230));
    // Soft diagonal stripes.
    canvas.fillShape([](float x, float y) { return std::fabs(std::fmod(x + y, 80.0f) - 40.0f) - 12.0f; },
                     [](float, float) { return rgb(255, 255, 255, 0.06f); });
    return canvas;
}

// A button face in one of its states: a rounded bar with a rim.
Canvas buttonFace(const Colour& upper, const Colour& lower, const Colour& rim)
{
    Canvas canvas(256, 64);
    auto outer = [](float x, float y) { return roundedBoxDistance(x, y, 128, 32, 124, 28, 20); };
    // Inset and corner radius both shrink by 3, which keeps the rim 3 pixels wide round the
    // corners too.
    auto inner = [](float x, float y) { return roundedBoxDistance(x, y, 128, 32, 121, 25, 17); };
    canvas.fillShape(outer, [&](float, float) { return rim; });
    // The inner bar spans y 7 to 57, so this runs from 0 to 1 over its height.
    canvas.fillShape(inner, [&](float, float y) { return mix(upper, lower, (y - 7.0f) / 50.0f); });
    canvas.bleedEdges(4);
    return canvas;
}

// Eight pages of a ring of dots whose bright dot goes round, side by side in
// two rows of four cells of 64 x 64.
Canvas spinnerSheet()
{
    Canvas canvas(256, 128);
    for (int page = 0; page < 8; ++page) {
        // Pages go row by row: page 5 is column 1 of row 1, centred at (96, 96).
        float cellX = static_cast<float>(page % 4) * 64.0f + 32.0f;
        float cellY = static_cast<float>(page / 4) * 64.0f + 32.0f;
        for (int dot = 0; dot < 8; ++dot) {
            float angle = static_cast<float>(dot) * kPi / 4.0f;
            float x = cellX + 22.0f * std::sin(angle);
            // Sine for x and minus cosine for y put dot 0 at the top and the rest clockwise, as y
            // grows downwards.
            float y = cellY - 22.0f * std::cos(angle);
            // How many steps the dot trails the bright one, which is the dot numbered like the
            // page. Adding 8 keeps the remainder from going negative: page 0, dot 7 gives 1, a
            // light of 0.875.
            int behind = (page - dot + 8) % 8;
            float light = 1.0f - static_cast<float>(behind) / 8.0f;
            // At most 7, so a dot reaches 29 from the cell's centre and stays clear of the next
            // page, 32 away.
            float radius = 4.0f + 3.0f * light;
            canvas.fillShape([=](float px, float py) { return circleDistance(px, py, x, y, radius); },
                             [=](float, float) { return mix(rgb(120, 90, 160), rgb(255, 226, 150), light); });
        }
    }
    canvas.bleedEdges(4);
    return canvas;
}

// A translucent card with a sun over a hill.
Canvas panel()
{
    Canvas canvas(256, 256);
    canvas.fillShape([](float x, float y) { return roundedBoxDistance(x, y, 128, 128, 120, 120, 28); },
                     [](float, float) { return rgb(250, 250, 240, 0.85f); });
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 150, 100, 36); },
                     [](float, float) { return rgb(250, 190, 60); });
    canvas.fillShape(
        [](float x, float y) {
            // The larger of two distances is the overlap of the shapes, which cuts the hill off at
            // the card's rounded edge.
            return std::max(circleDistance(x, y, 110, 250, 110), roundedBoxDistance(x, y, 128, 128, 120, 120, 28));
        },
        [](float, float) { return rgb(60, 150, 90); });
    canvas.bleedEdges(4);
    return canvas;
}

// An arrow pointing up and left, its tip at the picture's top left corner.
Canvas arrowCursor()
{
    Canvas canvas(32, 32);
    std::vector<std::pair<float, float>> outline = {{1, 1}, {1, 25}, {7.5f, 19}, {12, 29}, {16, 27.5f},
                                                    {11.5f, 18}, {20, 18}};
    std::vector<std::pair<float, float>> face = {{2.5f, 4.5f}, {2.5f, 21.5f}, {7.8f, 16.5f}, {12.6f, 26.6f},
                                                 {14.2f, 25.9f}, {9.6f, 16.4f}, {16.4f, 16.4f}};
    // The dark outline goes first; the smaller face over it leaves a border showing.
    canvas.fillPolygon(outline, rgb(20, 20, 30));
    canvas.fillPolygon(face, rgb(255, 255, 255));
    canvas.bleedEdges(2);
    return canvas;
}

// One frame of the sky: clouds drifting right over a gradient, hills below.
Canvas skyFrame(int frame)
{
    Canvas canvas(800, 600);
    canvas.paint([](float x, float y) {
        if (y < 470.0f)
            return mix(rgb(60, 130, 210), rgb(190, 225, 250), y / 470.0f);
        // The light band's lower edge waves between y 482 and 498, with the darker slope below it.
        float wave = 8.0f * std::sin(x / 60.0f);
        return y < 490.0f + wave ? rgb(110, 170, 90) : mix(rgb(90, 150, 70), rgb(50, 100, 50), (y - 470.0f) / 130.0f);
    });
    const std::array<std::array<float, 3>, 4> clouds = {{{90, 120, 50}, {330, 70, 36}, {520, 180, 60}, {700, 110, 40}}};
    for (const std::array<float, 3>& spot : clouds) {
        float x = spot[0];
        float y = spot[1];
        float size = spot[2];
        // Clouds move 24 pixels a frame and wrap at 900, so centres stay between -50 and 850. In
        // six frames the furthest reaches only 820 before the shift, so none wraps yet.
        float cx = std::fmod(x + 24.0f * static_cast<float>(frame), 900.0f) - 50.0f;
        // Three puffs, flattened, filled as one shape.
        auto cloud = [=](float sx, float sy) {
            // Scaling both heights by 1.4 flattens the circle: a size of 50 reaches about 36 up
            // and down.
            float distance = circleDistance(sx, sy * 1.4f, cx, y * 1.4f, size);
            // The smallest distance joins the puffs. Filled separately, they would show their
            // overlaps, at 0.99 opacity instead of 0.9.
            for (float side : {-1.0f, 1.0f})
                distance = std::min(distance, circleDistance(sx, sy * 1.4f, cx + side * size * 0.8f, y * 1.4f,
                                                             size * 0.7f));
            return distance;
        };
        canvas.fillShape(cloud, [](float, float) { return rgb(255, 255, 255, 0.9f); });
    }
    return canvas;
}

constexpr int kSkyFrames = 6;

} // namespace

// Appends to what the list already holds. On false, the files added so far stay in it, so the
// caller must go by the result.
bool makeDemoPictures(std::vector<DataFile>& files)
{
    files.emplace_back("kesto_win/title/backdrop.dds", opaquePictureFile(titleBackdrop()));
    files.emplace_back("kesto_win/second/backdrop.dds", opaquePictureFile(secondBackdrop()));
    files.emplace_back("kesto_win/loading/backdrop.dds", opaquePictureFile(loadingBackdrop()));
    files.emplace_back("kesto_win/options/backdrop.dds", opaquePictureFile(loadingBackdrop()));

    struct ButtonState {
        const char* name;
        Colour upper;
        Colour lower;
        Colour rim;
    };
    // "down" has its darker colour on top, the reverse of the other states, so the pressed face
    // looks sunken.
    const ButtonState states[] = {
        {"up", rgb(88, 150, 230), rgb(44, 92, 170), rgb(200, 225, 255)},
        {"over", rgb(120, 180, 250), rgb(60, 120, 210), rgb(255, 255, 255)},
        {"down", rgb(40, 84, 160), rgb(70, 130, 210), rgb(160, 190, 235)},
        {"disable", rgb(130, 130, 140), rgb(90, 90, 100), rgb(170, 170, 180)},
    };
    for (const ButtonState& state : states) {
        // Drawn once for each state, then stored in every folder of the list below: 4 states, 5
        // folders and 2 files make 40 entries.
        Canvas face = buttonFace(state.upper, state.lower, state.rim);
        for (const char* folder : {"title", "second", "options", "pegs", "pipes"}) {
            std::string stem = std::string("kesto_win/") + folder + "/button_" + state.name;
            files.emplace_back(stem + ".dds", transparentPictureFile(face));
            files.emplace_back(stem + ".kes", hitMaskFile(face));
        }
    }

    Canvas spinner = spinnerSheet();
    files.emplace_back("kesto_win/title/spinner.dds", transparentPictureFile(spinner));
    files.emplace_back("kesto_win/title/spinner.kes", hitMaskFile(spinner));
    Canvas card = panel();
    files.emplace_back("kesto_win/second/panel.dds", transparentPictureFile(card));
    files.emplace_back("kesto_win/second/panel.kes", hitMaskFile(card));
    files.emplace_back("kesto_win/cursors/arrow.dds", transparentPictureFile(arrowCursor()));
    files.emplace_back("kesto_win/particlesystems/sparkle.dds", transparentPictureFile(sparklePicture()));
    files.emplace_back("kesto_win/credits/backdrop.dds", opaquePictureFile(creditsBackdrop()));
    addAirfieldPictures(files);

    // Six frames make three files, sky0 with frames 0 and 1 up to sky2 with 4 and 5; the + 1
    // rounds an odd count up.
    for (int file = 0; file < (kSkyFrames + 1) / 2; ++file) {
        std::string bytes;
        if (!backgroundFrameFile(skyFrame(2 * file), skyFrame(2 * file + 1), bytes))
            return false;
        files.emplace_back("kesto_win/backgrounds/sky" + std::to_string(file) + ".kct", std::move(bytes));
    }
    makeConfettiPictures(files);
    return true;
}

} // namespace kesto::art
