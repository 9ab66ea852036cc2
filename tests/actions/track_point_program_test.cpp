// A tracked point across two layers with different views, end to end: the
// real program on the null host with data built by kesto-pack. The lower
// layer is 400 x 300 and shown at twice its size; the sprite glued to the
// wheel's attach point lies in the upper layer of 800 x 600, and is drawn
// over the display pixel of the point.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <cstdint>

namespace kesto::test {
namespace {

TEST_F(ProgramFixture, ASpriteGluedToAnAttachPointOfAnotherLayerStaysOverItsDisplayPixel)
{
    registerTestActions();
    TestPicture::registerKind();
    ASSERT_TRUE(buildArchive(
        folder(), "kesto_win/1.aeg",
        {{"kesto_win/gamedata.kls", "<gamedata><start_actions><set_screen screen=\"low\"/></start_actions></gamedata>"},
         {"kesto_win/low/low.kel",
          "<layer version=\"2\">"
          "<test_picture name=\"ground\" backdrop=\"1\" right=\"399\" bottom=\"299\" x=\"200\" y=\"150\""
          " red=\"32\" green=\"64\" blue=\"96\"/>"
          "<flipbook name=\"wheel\" path=\"low\" object=\"wheel\" x=\"100\" y=\"100\" mode=\"first\"/>"
          "</layer>"},
         {"kesto_win/low/wheel.kfp", "<pages><attach_point name=\"rim\"/>"
                                     "<page><point x=\"20\" y=\"10\"/></page></pages>"},
         {"kesto_win/low/low.kls", "<layer><start_actions><add_screen screen=\"high\"/></start_actions></layer>"},
         {"kesto_win/high/high.kel",
          "<layer version=\"2\">"
          "<test_picture name=\"sky\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\" alpha=\"0\"/>"
          "<test_picture name=\"rider\" x=\"0\" y=\"0\" right=\"5\" bottom=\"5\" red=\"255\"/>"
          "</layer>"},
         {"kesto_win/high/high.kls",
          "<layer><start_actions>"
          "<track_point sprite=\"rider\" target=\"low:wheel\" attach_point=\"rim\" name=\"glue\"/>"
          "</start_actions></layer>"}}));

    Sprite* rider = nullptr;
    KestoPoint place;
    std::uint32_t atPoint = 0;
    for (int frame = 1; frame < 200; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* high = LayerStack::findByName("high");
            if (!rider && high && !high->isLoading() && LayerStack::top() == high)
                rider = high->findSprite("rider");
            if (rider && frame == 190) {
                place = rider->location;
                atPoint = compat::lastFrame().at(240, 220);
            }
        });
    }
    EXPECT_EQ(run(200), 0);
    ASSERT_NE(rider, nullptr) << "both layers load";
    // The point (120, 110) of the lower layer is the display pixel
    // (240, 220), which is (240, 220) of the upper layer too.
    EXPECT_FLOAT_EQ(place.x, 240.0f);
    EXPECT_FLOAT_EQ(place.y, 220.0f);
    EXPECT_EQ(atPoint, 0xFFFF0000u);
}

} // namespace
} // namespace kesto::test
