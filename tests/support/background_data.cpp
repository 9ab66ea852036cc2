/*
 * Builds the files of a test background from plain colours that follow from the frame number, so a
 * test can work out which colour a drawn pixel should have. Each picture file holds two frames,
 * one in its upper and one in its lower half. The files are returned as data or written to a
 * folder, with the paths that are stored scrambled encoded on the way.
 */
#include "tests/support/background_data.h"

#include "core/blob.h"
#include "core/scramble.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

namespace kesto::test {
namespace {

// Red, green, blue, yellow, cyan, magenta, white.
constexpr std::uint16_t kPalette[] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF, 0xF81F, 0xFFFF};
constexpr std::uint32_t kPaletteSize = sizeof(kPalette) / sizeof(kPalette[0]);

// Blocks of a half: the top 800 columns, then the left band piece up to
// column 903, then the right one.
constexpr int kTopBlockColumns = 200;
constexpr int kLeftBandBlockEnd = 226;
constexpr int kHalfBlockRows = 128;

} // namespace

// The three areas take palette entries two apart, wrapping after seven, so they differ within a
// frame: frame 5 uses entries 5, 0 and 2.
FrameColours frameColours(std::uint32_t frame)
{
    return FrameColours{kPalette[frame % kPaletteSize], kPalette[(frame + 2) % kPaletteSize],
                        kPalette[(frame + 4) % kPaletteSize]};
}

// Rounds each channel to fully on or off, so small losses from compression or blending do not
// matter: 0xF01008 gives 0xF800, pure red.
std::uint16_t paletteColourOf(std::uint32_t pixel)
{
    std::uint16_t colour = 0;
    if (((pixel >> 16) & 0xFF) >= 0x80)
        colour |= 0xF800;
    if (((pixel >> 8) & 0xFF) >= 0x80)
        colour |= 0x07E0;
    if ((pixel & 0xFF) >= 0x80)
        colour |= 0x001F;
    return colour;
}

std::string frameFileBlob(std::uint32_t file)
{
    std::string picture = blockDxt1(1024, 1024, [file](int blockX, int blockY) {
        // With 4-pixel blocks the picture has 256 block rows, and row 128 starts the second frame.
        // File 1 thus holds frames 2 and 3.
        FrameColours colours = frameColours(2 * file + (blockY >= kHalfBlockRows ? 1 : 0));
        if (blockX < kTopBlockColumns)
            return colours.top;
        return blockX < kLeftBandBlockEnd ? colours.leftBand : colours.rightBand;
    });
    std::string blob;
    compressBlob(picture.data(), picture.size(), blob);
    return blob;
}

DataFiles backgroundFiles(const std::string& name, std::uint32_t frameCount, const std::string& document)
{
    DataFiles files = {{"kesto_win/backgrounds/" + name + ".kbg", document}};
    // Rounds up so that an odd last frame gets a file: 3 frames need 2 files, and the spare half
    // is painted as frame 3.
    for (std::uint32_t file = 0; file < (frameCount + 1) / 2; ++file)
        files.emplace_back("kesto_win/backgrounds/" + name + std::to_string(file) + ".kct", frameFileBlob(file));
    return files;
}

void writeBackground(const TempFolder& folder, const std::string& name, std::uint32_t frameCount,
                     const std::string& document)
{
    for (const auto& [path, bytes] : backgroundFiles(name, frameCount, document))
        folder.write(path, isStoredScrambled(path) ? scrambledDocument(bytes) : bytes);
}

} // namespace kesto::test
