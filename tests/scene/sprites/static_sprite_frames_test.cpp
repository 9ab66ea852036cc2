// Golden frames of a static sprite drawn through the software device on the
// null host: the shifted window crops the picture and moves its quad.

#include "scene/sprites/sprite_drawing.h"
#include "scene/sprites/static_sprite.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class StaticSpriteFrames : public test::RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        compat::options().discardFill = 0xFFFF00FF;
        ASSERT_TRUE(start(160, 120));
        useClientView();
    }

    void TearDown() override { releaseAllImages(); }

    test::TempFolder folder_;
};

TEST_F(StaticSpriteFrames, TheShiftedWindowCropsOnTheLeftAndMovesTheQuadRight)
{
    // A picture of 100 x 20: its first three blocks red, the rest green.
    folder_.write("kesto_win/room/bar.dds",
                  test::blockDxt1(100, 20, [](int blockX, int) -> std::uint16_t { return blockX < 3 ? 0xF800 : 0x07E0; }));
    test::ParsedDocument element(R"(<static image="bar" right="99" bottom="19" x="80" y="60"/>)");
    StaticSprite sprite(nullptr, "room", element.get(), nullptr);
    for (int i = 0; i < 50 && sprite.isLoading(); ++i) {
    }
    ASSERT_TRUE(sprite.picture.image);

    struct Case {
        IntRect shift;
        std::uint64_t hash;
        // The first and last columns drawn on the picture's middle row, and
        // how many of them show the red columns.
        int first, last, red;
    };
    // The quad keeps its size less the cropped columns and its centre moves
    // by half the shift of both sides: ten red columns go, and the quad
    // moves from 30..129 to 45..134.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0xe9b671c1e5d3ab7dull, 30, 129, 12},
        {{10, 10, 0, 0}, 0x3e8f93199224d84dull, 45, 134, 2},
        {{0, 0, 0, 0}, 0xe9b671c1e5d3ab7dull, 30, 129, 12},
    };
    for (const Case& c : cases) {
        sprite.setSourceRect(c.shift);
        fillRect({-10, 170, -10, 130}, 0xFF000000);
        sprite.draw();
        const compat::Frame& frame = present();
        std::string name = "static_shift_" + std::to_string(c.shift.left);
        expectHash(frame, c.hash, name);
        SCOPED_TRACE(name);
        EXPECT_EQ(frame.at(c.first - 1, 60), 0xFF000000u);
        EXPECT_NE(frame.at(c.first, 60), 0xFF000000u);
        EXPECT_NE(frame.at(c.last, 60), 0xFF000000u);
        EXPECT_EQ(frame.at(c.last + 1, 60), 0xFF000000u);
        int red = 0;
        for (int x = c.first; x <= c.last; ++x)
            red += frame.at(x, 60) == 0xFFFF0000u ? 1 : 0;
        EXPECT_EQ(red, c.red);
    }
}

} // namespace
} // namespace kesto
