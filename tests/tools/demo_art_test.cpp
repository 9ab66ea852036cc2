// The demo's picture generator, read back by the engine: its blocks decode to
// the picture drawn, its masks give the engine the picture's opaque pixels,
// and its background frame files, drawn with the frame geometry the
// background sprite uses, give back the frames.

#include "core/file_loader.h"
#include "platform/compat/swr/surface.h"
#include "platform/render/dds.h"
#include "platform/render/image_job.h"
#include "platform/render/sprite_draw_data.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/mask_images.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/demo-art/block_compression.h"
#include "tools/demo-art/canvas.h"
#include "tools/demo-art/picture_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace kesto::art {
namespace {

int channelError(std::uint32_t a, std::uint32_t b, int shift)
{
    return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
}

// How far decoded pixels lie from the canvas's, channel by channel.
struct Errors {
    double mean = 0;
    int largest = 0;
};

Errors compare(const Canvas& canvas, const std::uint32_t* decoded, bool withAlpha)
{
    Errors errors;
    long total = 0;
    long count = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            std::uint32_t drawn = canvas.argb(x, y);
            std::uint32_t read = decoded[static_cast<std::size_t>(y) * canvas.width() + x];
            for (int shift = withAlpha ? 24 : 16; shift >= 0; shift -= 8) {
                // Colour under clear pixels is never seen.
                if (shift < 24 && withAlpha && (drawn >> 24) == 0)
                    continue;
                int error = channelError(drawn, read, shift);
                total += error;
                ++count;
                errors.largest = std::max(errors.largest, error);
            }
        }
    }
    errors.mean = count ? static_cast<double>(total) / static_cast<double>(count) : 0.0;
    return errors;
}

std::vector<std::uint32_t> decode(const std::string& level, int width, int height, compat::swr::Format format)
{
    compat::swr::Surface surface(width, height, format);
    EXPECT_EQ(level.size(), surface.byteSize());
    std::memcpy(surface.bytes(), level.data(), std::min(level.size(), surface.byteSize()));
    surface.touch();
    return std::vector<std::uint32_t>(surface.argb(), surface.argb() + static_cast<std::size_t>(width) * height);
}

// Gradients, a hard-edged disc and a soft one: smooth and sharp blocks.
Canvas testPicture(bool opaque)
{
    Canvas canvas(64, 32, opaque ? Colour{0.1f, 0.2f, 0.3f, 1.0f} : Colour{0, 0, 0, 0});
    if (opaque)
        canvas.paint([](float x, float y) { return Colour{x / 64.0f, y / 32.0f, 0.5f, 1.0f}; });
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 20, 16, 11); },
                     [](float, float) { return Colour{0.9f, 0.2f, 0.1f, 1.0f}; });
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, 48, 16, 12); },
                     [](float x, float) { return Colour{0.2f, 0.8f, 0.3f, x / 64.0f}; });
    canvas.bleedEdges(2);
    return canvas;
}

TEST(DemoArtBlocks, DecodeToThePictureDrawn)
{
    Canvas opaque = testPicture(true);
    Errors colour = compare(opaque, decode(encodeOpaqueBlocks(opaque), 64, 32, compat::swr::Format::Bc1).data(),
                            false);
    EXPECT_LT(colour.mean, 4.0);
    EXPECT_LE(colour.largest, 40);

    Canvas clear = testPicture(false);
    Errors withAlpha =
        compare(clear, decode(encodeAlphaBlocks(clear), 64, 32, compat::swr::Format::Bc3).data(), true);
    EXPECT_LT(withAlpha.mean, 4.0);
    EXPECT_LE(withAlpha.largest, 40);

    // A block of one colour decodes to it exactly, as 5-6-5 holds it.
    Canvas plain(4, 4, Colour{1.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(decode(encodeOpaqueBlocks(plain), 4, 4, compat::swr::Format::Bc1),
              std::vector<std::uint32_t>(16, 0xFFFF00FFu));
}

TEST(DemoArtMasks, HoldThePictureMostlyOpaquePixelsWhereTheEngineLooks)
{
    Canvas picture = testPicture(false);
    std::string bits = hitMaskFile(picture);
    ASSERT_EQ(bits.size(), 64u * 32u / 8u);
    test::MaskImage image(64, 32, std::vector<std::uint8_t>(bits.begin(), bits.end()));
    ASSERT_EQ(hitMaskScale(), 0);
    int solid = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool opaque = picture.at(x, y).alpha >= 0.5f;
            EXPECT_EQ(imageMaskBit(x, y, *image.image()), opaque) << x << ", " << y;
            solid += opaque;
        }
    }
    EXPECT_GT(solid, 300);
}

// A frame whose every part is told apart by its colour: red grows to the
// right, green down the top part and steeply down the bottom band.
Canvas testFrame(float blue)
{
    Canvas frame(800, 600);
    frame.paint([blue](float x, float y) {
        float green = y < 500.0f ? y / 1000.0f : (y - 500.0f) / 100.0f;
        return Colour{x / 800.0f, green, blue, 1.0f};
    });
    return frame;
}

class DemoArtFrames : public test::RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        ASSERT_TRUE(start(800, 600));
        useClientView();
    }

    // Draws one frame of the file as the background sprite does: the top
    // 800 x 500 centred at (400, 250), the band's two pieces turned, with
    // the up vector (-1, 0), centred at (200, 550) and (600, 550).
    const compat::Frame& drawFrame(const SharedPtr<Image>& image, int top)
    {
        SpriteDrawData data;
        data.image = image;
        data.blendMode = 3;
        data.sourceRect = {0, 799, top, top + 499};
        data.x = 400;
        data.y = 250;
        drawSpriteData(data);
        data.upX = -1;
        data.upY = 0;
        data.y = 550;
        for (auto [column, x] : {std::pair{802, 200.0f}, std::pair{904, 600.0f}}) {
            data.sourceRect = {column, column + 99, top + 1, top + 400};
            data.x = x;
            drawSpriteData(data);
        }
        return present();
    }

    test::TempFolder folder_;
};

TEST_F(DemoArtFrames, AFrameFileGivesBackItsTwoFramesDrawnWithTheBackgroundGeometry)
{
    Canvas upper = testFrame(0.2f);
    Canvas lower = testFrame(0.8f);
    std::string file;
    ASSERT_TRUE(backgroundFrameFile(upper, lower, file));
    folder_.write("kesto_win/backgrounds/test0.kct", file);

    ImageJob* job = requestImageJob("kesto_win\\backgrounds\\test0.kct");
    for (int polls = 0; polls < 50 && job->fetchStep(); ++polls) {
    }
    job->decodeNow();
    ASSERT_TRUE(job->image);
    EXPECT_EQ(job->image->width, 1024u);
    EXPECT_EQ(job->image->height, 1024u);

    for (auto [frame, top] : {std::pair{&upper, 0}, std::pair{&lower, 512}}) {
        Errors errors = compare(*frame, drawFrame(job->image, top).pixels.data(), false);
        EXPECT_LT(errors.mean, 2.0) << "frame at row " << top;
        EXPECT_LE(errors.largest, 16) << "frame at row " << top;
    }
    deleteImageJob(job);
}

} // namespace
} // namespace kesto::art
