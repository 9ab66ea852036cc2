// Golden frames of a slider's fill, cropped at the thumb, drawn through the
// software device on the null host: at 0.25 in each of the four directions
// a quarter of the fill shows, at the end the value starts from.

#include "scene/sprites/sprite_drawing.h"
#include "scene/sprites/static_sprite.h"
#include "screen_items/slider.h"
#include "screen_items/slider_value.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

class SliderFrames : public test::RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        compat::options().discardFill = 0xFFFF00FF;
        ASSERT_TRUE(start(160, 120));
        useClientView();
        auto green = [](int, int) -> std::uint16_t { return 0x07E0; };
        folder_.write("kesto_win/room/across.dds", test::blockDxt1(100, 20, green));
        folder_.write("kesto_win/room/upright.dds", test::blockDxt1(20, 100, green));
    }

    void TearDown() override { releaseAllImages(); }

    test::TempFolder folder_;
};

TEST_F(SliderFrames, TheFillShowsAQuarterFromWhereTheValueStarts)
{
    static float level = 0.25f;
    static const unsigned bit = registerSliderValue("frames_level", [] { return level; }, [](float) {});
    ASSERT_NE(bit, 0u);
    struct Case {
        const char* fill;
        bool vertical;
        bool invert;
        std::uint64_t hash;
        // The green span on the fill's middle row (horizontal) or column
        // (vertical): first and last pixel.
        int first, last;
    };
    // The fill stands at (80, 60): 30..129 across, or 10..109 upright.
    const char* across = R"(<static image="across" right="99" bottom="19" x="80" y="60"/>)";
    const char* upright = R"(<static image="upright" right="19" bottom="99" x="80" y="60"/>)";
    // Inverted, the vertical fill keeps one row more: its crop is measured
    // from the thumb's middle plus one.
    const Case cases[] = {
        {across, false, false, 0x57539279c30d4b7dull, 30, 54},
        {across, false, true, 0xa4898606df95ff7dull, 105, 129},
        {upright, true, false, 0x121f90228d6abafdull, 85, 109},
        {upright, true, true, 0x0fa99234d8b2047dull, 10, 35},
    };
    for (const Case& c : cases) {
        std::string name = std::string("slider_fill_") + (c.vertical ? "vertical" : "horizontal") +
                           (c.invert ? "_inverted" : "");
        SCOPED_TRACE(name);
        test::ParsedDocument element(c.fill);
        StaticSprite fill(nullptr, "room", element.get(), nullptr);
        for (int i = 0; i < 50 && fill.isLoading(); ++i) {
        }
        ASSERT_TRUE(fill.picture.image);
        fill.updateBounds();
        test::TestSprite thumb("thumb");
        thumb.bounds = {-2, 2, -2, 2};
        thumb.location = {80.0f, 60.0f};
        screenItems::Slider::Parts parts;
        parts.fill = &fill;
        parts.thumb = &thumb;
        screenItems::Slider slider(nullptr, parts, c.vertical ? 1 : 0, c.invert, "", bit);

        thumb.runPreDrawHooks(true);
        fillRect({-10, 170, -10, 130}, 0xFF000000);
        fill.draw();
        const compat::Frame& frame = present();
        expectHash(frame, c.hash, name);
        auto at = [&](int along) { return c.vertical ? frame.at(80, along) : frame.at(along, 60); };
        EXPECT_EQ(at(c.first - 1), 0xFF000000u);
        EXPECT_EQ(at(c.first), 0xFF00FF00u);
        EXPECT_EQ(at(c.last), 0xFF00FF00u);
        EXPECT_EQ(at(c.last + 1), 0xFF000000u);
    }
}

} // namespace
} // namespace kesto
