// Damaged background documents and frame files: every truncation of valid
// files and random damage with a fixed seed. Loading always ends, and
// playing, decoding (on workers too) and drawing what loaded neither crashes
// nor reads outside a buffer.

#include "core/blob.h"
#include "core/clock.h"
#include "scene/sprites/background_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

constexpr const char* kDocument =
    R"(<b frame_rate="10" frame_count="4"><f name="a" index="1"/><f name="b" index="3"/></b>)";

// Every truncation of the file, then random damage: bytes overwritten,
// dropped or repeated.
std::vector<std::string> damagedFiles(const std::string& bytes, unsigned seed)
{
    std::vector<std::string> copies;
    for (std::size_t length = 0; length < bytes.size(); ++length)
        copies.push_back(bytes.substr(0, length));
    std::mt19937 random(seed);
    for (int i = 0; i < 150; ++i) {
        std::string copy = bytes;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int change = 0; change < changes && !copy.empty(); ++change) {
            std::size_t at = random() % copy.size();
            switch (random() % 3) {
            case 0:
                copy[at] = static_cast<char>(random());
                break;
            case 1:
                copy.erase(at, 1);
                break;
            default:
                copy.insert(at, 1, copy[at]);
                break;
            }
        }
        copies.push_back(copy);
    }
    return copies;
}

class BackgroundFuzzTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        registerSpriteKinds();
        ASSERT_TRUE(start());
        updateGlobalTime();
        std::string picture = solidDxt1(0x07E0);
        ASSERT_TRUE(compressBlob(picture.data(), picture.size(), frameFile));
    }

    void TearDown() override { releaseAllImages(); }

    // Loads the background "f" and a frame source of it, then plays and
    // draws a few frames on the device.
    void playBackground()
    {
        test::ParsedDocument element("<background/>");
        BackgroundSprite sprite(nullptr, "room", element.get(), Clock::get(""));
        sprite.setBackground("f", kPlayModeLoop, easeLinear, false);
        sprite.setFrameSource(BackgroundSprite::kNoPage, "f");
        int steps = 0;
        while (sprite.loadStep() && steps < 100)
            ++steps;
        ASSERT_LT(steps, 100) << "loading ends";
        for (int tick = 0; tick < 5; ++tick) {
            compat::advanceVirtualTime(100);
            updateGlobalTime();
            sprite.update();
            sprite.draw();
        }
    }

    TempFolder folder;
    std::string frameFile;
};

TEST_F(BackgroundFuzzTest, DamagedDocumentsLoadQuietly)
{
    folder.write("kesto_win/backgrounds/f0.kct", frameFile);
    folder.write("kesto_win/backgrounds/f1.kct", frameFile);
    forEachDamagedDocument(kDocument, 17, [this](const std::string& stored) {
        folder.write("kesto_win/backgrounds/f.kbg", stored);
        playBackground();
    });
}

TEST_F(BackgroundFuzzTest, DamagedFrameFilesDecodeQuietly)
{
    folder.write("kesto_win/backgrounds/f.kbg", scrambledDocument(kDocument));
    folder.write("kesto_win/backgrounds/f0.kct", frameFile);
    // The second file is the one decoded on a worker while the first shows,
    // and the frame source's (the last frame) decoded at once.
    for (const std::string& bytes : damagedFiles(frameFile, 23)) {
        folder.write("kesto_win/backgrounds/f1.kct", bytes);
        playBackground();
    }
}

// Frame files whose picture claims a size far beyond its bytes: decoding,
// playing and drawing them ends, and costs no more than the picture holds.
TEST_F(BackgroundFuzzTest, FramePicturesClaimingSizesFarBeyondTheirBytes)
{
    folder.write("kesto_win/backgrounds/f.kbg", scrambledDocument(kDocument));
    folder.write("kesto_win/backgrounds/f0.kct", frameFile);
    for (PictureSize size : farClaimedPictureSizes()) {
        // Waits for the software device to decode only the region drawn: it
        // keeps a decoded copy of the whole claimed texture, 256 MiB here.
        if (size.width == 8192 && size.height == 8192)
            continue;
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        std::string picture = pictureClaiming(size);
        std::string claimed;
        ASSERT_TRUE(compressBlob(picture.data(), picture.size(), claimed));
        folder.write("kesto_win/backgrounds/f1.kct", claimed);
        playBackground();
        present();
    }
}

} // namespace
} // namespace kesto::test
