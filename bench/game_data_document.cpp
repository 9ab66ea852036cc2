/*
 * Builds the XML text by appending to one string, opening and closing layers around the sprites;
 * every varying value comes from the sprite's index, so nothing random enters.
 */
#include "bench/game_data_document.h"

namespace kesto::bench {
namespace {

constexpr int kSprites = 8540;
// The 8540 sprites fill 133 layers and leave 28 for a last one.
constexpr int kSpritesPerLayer = 64;

// One sprite: four elements and fourteen attributes.
void appendSprite(std::string& text, int i)
{
    std::string n = std::to_string(i);
    // Sprite 100 gets x 3700 % 1024 = 628 and y -692, from 5300 % 768.
    text += "\t\t<sprite name=\"button_" + n + "\" image=\"pictures\\menu\\button" + std::to_string(i % 17) +
            "\" x=\"" + std::to_string(i * 37 % 1024) + "\" y=\"-" + std::to_string(i * 53 % 768) +
            "\" alpha=\"255\" scale=\"0." + std::to_string(i % 10) + "\">\n";
    text += "\t\t\t<on_click button=\"left\">\n";
    text += "\t\t\t\t<play_sound name=\"click" + std::to_string(i % 5) + "\" volume=\"80\" pan=\"0\"/>\n";
    text += "\t\t\t\t<set_state target=\"menu_" + std::to_string(i % 9) + "\" property=\"page\" value=\"" + n +
            "\" delay=\"0.25\"/>\n";
    text += "\t\t\t</on_click>\n\t\t</sprite>\n";
}

} // namespace

std::string gameDataDocument()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<game name=\"bench\" version=\"3\">\n";
    for (int i = 0; i < kSprites; ++i) {
        if (i % kSpritesPerLayer == 0) {
            if (i > 0)
                text += "\t</layer>\n";
            text += "\t<layer name=\"layer" + std::to_string(i / kSpritesPerLayer) + "\" z=\"" +
                    std::to_string(i / kSpritesPerLayer) + "\">\n";
        }
        appendSprite(text, i);
    }
    // The loop closes a layer only when the next one starts, so the last is still open here, given
    // at least one sprite.
    return text + "\t</layer>\n</game>\n";
}

} // namespace kesto::bench
