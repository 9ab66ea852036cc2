#include "tools/demo-art/card_pictures.h"

#include "tools/demo-art/canvas.h"
#include "tools/demo-art/picture_files.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kesto::art {
namespace {

// The size of a card, and of the place a stack of them lies on.
constexpr int kCardWidth = 80;
constexpr int kCardHeight = 112;
// The score bar: one page a row, the first with no pip lit, the last with all.
constexpr int kScorePages = 6;
constexpr int kScorePips = kScorePages - 1;
constexpr int kScorePageWidth = 128;
constexpr int kScorePageHeight = 16;

Colour cardColour(int red, int green, int blue, float alpha = 1.0f)
{
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            alpha};
}

float cardOutline(float x, float y, float inset)
{
    return roundedBoxDistance(x, y, kCardWidth * 0.5f, kCardHeight * 0.5f, kCardWidth * 0.5f - inset,
                              kCardHeight * 0.5f - inset, 8.0f);
}

// Green felt, lighter toward the middle of the table; 804 x 604 in whole
// blocks, as every screen's backdrop.
Canvas feltBackdrop()
{
    Canvas canvas(804, 604);
    canvas.paint([](float x, float y) {
        float distance = std::hypot((x - 400.0f) / 1.4f, y - 320.0f);
        return mix(cardColour(36, 112, 66), cardColour(14, 58, 34), std::min(distance / 360.0f, 1.0f));
    });
    return canvas;
}

// A cream face with a gold rim: the attributes' marks are what tell the
// cards apart.
Canvas cardFace()
{
    Canvas canvas(kCardWidth, kCardHeight);
    canvas.fillShape([](float x, float y) { return cardOutline(x, y, 1.0f); },
                     [](float, float) { return cardColour(214, 170, 80); });
    canvas.fillShape([](float x, float y) { return cardOutline(x, y, 4.0f); },
                     [](float, float y) { return mix(cardColour(252, 248, 232), cardColour(232, 222, 196), y / 112.0f); });
    canvas.bleedEdges(2);
    return canvas;
}

// Deep blue with a lattice of lighter diagonals inside a white rim.
Canvas cardBack()
{
    Canvas canvas(kCardWidth, kCardHeight);
    canvas.fillShape([](float x, float y) { return cardOutline(x, y, 1.0f); },
                     [](float, float) { return cardColour(240, 240, 250); });
    canvas.fillShape([](float x, float y) { return cardOutline(x, y, 5.0f); },
                     [](float, float) { return cardColour(36, 52, 120); });
    auto lattice = [](float x, float y) {
        float across = std::fabs(std::fmod(x + y, 16.0f) - 8.0f);
        float down = std::fabs(std::fmod(x - y + 160.0f, 16.0f) - 8.0f);
        return std::max(std::min(across, down) - 1.0f, cardOutline(x, y, 8.0f));
    };
    canvas.fillShape(lattice, [](float, float) { return cardColour(110, 140, 220); });
    canvas.bleedEdges(2);
    return canvas;
}

// Where a stack lies: a dark place with a faint rim, opaque enough for its
// hit mask to take a drop over all of it.
Canvas stackPlace()
{
    Canvas canvas(kCardWidth, kCardHeight);
    canvas.fillShape([](float x, float y) { return cardOutline(x, y, 1.0f); },
                     [](float, float) { return cardColour(190, 230, 200, 0.7f); });
    canvas.fillShape([](float x, float y) { return cardOutline(x, y, 3.0f); },
                     [](float, float) { return cardColour(8, 40, 22, 0.9f); });
    canvas.bleedEdges(2);
    return canvas;
}

// The marks, 24 x 24: a sun with rays, a flame and a crescent moon.
Canvas sunMark()
{
    Canvas canvas(24, 24);
    canvas.fillShape(
        [](float x, float y) {
            float angle = std::atan2(y - 12.0f, x - 12.0f);
            float ray = 9.5f + 1.5f * std::cos(8.0f * angle);
            return std::hypot(x - 12.0f, y - 12.0f) - ray;
        },
        [](float, float) { return cardColour(255, 170, 40); });
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 12, 12, 6); },
                     [](float, float) { return cardColour(255, 214, 90); });
    canvas.bleedEdges(2);
    return canvas;
}

Canvas flameMark()
{
    Canvas canvas(24, 24);
    canvas.fillPolygon({{12, 1}, {17, 9}, {20, 15}, {18, 20}, {12, 23}, {6, 20}, {4, 15}, {8, 8}},
                       cardColour(220, 70, 30));
    canvas.fillPolygon({{12, 9}, {15, 15}, {14, 19}, {12, 21}, {10, 19}, {9, 15}}, cardColour(255, 200, 60));
    canvas.bleedEdges(2);
    return canvas;
}

Canvas moonMark()
{
    Canvas canvas(24, 24);
    canvas.fillShape(
        [](float x, float y) {
            return std::max(circleDistance(x, y, 12, 12, 10), -circleDistance(x, y, 17, 9, 8));
        },
        [](float, float) { return cardColour(90, 120, 200); });
    canvas.bleedEdges(2);
    return canvas;
}

// Every page of the score bar: five pips in a dark bar, the first `page` lit.
Canvas scoreBarSheet()
{
    Canvas canvas(kScorePageWidth, kScorePageHeight * kScorePages);
    for (int page = 0; page < kScorePages; ++page) {
        float top = static_cast<float>(page * kScorePageHeight);
        canvas.fillShape(
            [=](float x, float y) { return roundedBoxDistance(x, y, 64.0f, top + 8.0f, 63.0f, 7.0f, 6.0f); },
            [](float, float) { return cardColour(10, 30, 18, 0.85f); });
        for (int pip = 0; pip < kScorePips; ++pip) {
            float centre = 16.0f + 24.0f * static_cast<float>(pip);
            Colour lit = pip < page ? cardColour(255, 214, 120) : cardColour(70, 96, 80);
            canvas.fillShape([=](float x, float y) { return circleDistance(x, y, centre, top + 8.0f, 5.0f); },
                             [=](float, float) { return lit; });
        }
    }
    canvas.bleedEdges(2);
    return canvas;
}

void addCardPicture(std::vector<DataFile>& files, const std::string& name, const Canvas& canvas)
{
    std::string stem = "kesto_win/cards/" + name;
    files.emplace_back(stem + ".dds", transparentPictureFile(canvas));
    files.emplace_back(stem + ".kes", hitMaskFile(canvas));
}

} // namespace

void makeCardPictures(std::vector<DataFile>& files)
{
    files.emplace_back("kesto_win/cards/backdrop.dds", opaquePictureFile(feltBackdrop()));
    addCardPicture(files, "card", cardFace());
    addCardPicture(files, "back", cardBack());
    addCardPicture(files, "place", stackPlace());
    addCardPicture(files, "sun", sunMark());
    addCardPicture(files, "flame", flameMark());
    addCardPicture(files, "moon", moonMark());
    addCardPicture(files, "score_bar", scoreBarSheet());
}

} // namespace kesto::art
