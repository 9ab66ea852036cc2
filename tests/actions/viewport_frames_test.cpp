// A golden frame of set_viewport: a 100 x 50 picture at aspect 2 in a
// container loaded from kesto-pack data becomes the view, 200 x 50 around
// the picture, so that it fills the display's width; set_viewport without a
// sprite brings the whole container back.

#include "script/action_runs.h"
#include "tests/actions/room_frames_fixture.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

class ViewportFramesTest : public RoomFramesFixture {
protected:
    void SetUp() override
    {
        // A blue 100 x 50 pane with a red half-height bar at its left end, and
        // a green square beside it that the view leaves out.
        loadRoom({{"kesto_win/room/room.kel",
                   "<layer version=\"2\">"
                   "<test_picture name=\"pane\" right=\"99\" bottom=\"49\" x=\"200\" y=\"150\""
                   " blue=\"255\"/>"
                   "<test_picture name=\"bar\" right=\"9\" bottom=\"24\" x=\"105\" y=\"150\""
                   " red=\"255\"/>"
                   "<test_picture name=\"beside\" right=\"19\" bottom=\"19\" x=\"330\" y=\"150\""
                   " green=\"255\"/>"
                   "</layer>"},
                  {"kesto_win/room/room.kls", "<layer red=\"32\" green=\"32\" blue=\"32\"/>"}},
                 400, 300);
    }

    void play(const std::string& actions)
    {
        runActionList(Context{room, nullptr, nullptr}, nullptr, nullptr, listFromText(actions), nullptr);
    }

};

TEST_F(ViewportFramesTest, TheViewCoversThePictureAtItsAspectAndComesBackWithoutASprite)
{
    play(R"(<set_aspect sprite="pane" aspect="2"/>)");
    room->draw(nullptr);
    const std::uint64_t whole = present().hash();
    play(R"(<set_viewport sprite="pane"/>)");
    EXPECT_FLOAT_EQ(room->view.width, 200.0f);
    EXPECT_FLOAT_EQ(room->view.height, 50.0f);
    EXPECT_FLOAT_EQ(room->view.centerX, 200.0f);
    EXPECT_FLOAT_EQ(room->view.centerY, 150.0f);
    room->draw(nullptr);
    // The pane fills the display; the bar stands at its left end, half as
    // high, and the green square is out of view.
    expectFrame(0xe8691161c6d4687dull, "viewport_pane");
    play("<set_viewport/>");
    room->draw(nullptr);
    expectFrame(whole, "viewport_whole");
}

} // namespace
} // namespace kesto::test
