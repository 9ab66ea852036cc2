// Golden frames of the glow actions: a translucent picture of a container
// loaded from kesto-pack data, given a glow by set_glow, drawn through the
// software renderer on the null host with a solid glow (under the whole
// picture, so it shows through it) and with an outer one (around it only).

#include "script/action_runs.h"
#include "tests/actions/room_frames_fixture.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

class GlowFramesTest : public RoomFramesFixture {
protected:
    void SetUp() override
    {
        loadRoom({{"kesto_win/room/room.kel",
                   "<layer version=\"2\">"
                   "<test_picture name=\"pane\" image=\"pic\" right=\"15\" bottom=\"15\" x=\"80\""
                   " y=\"60\" scale=\"3\"/></layer>"},
                  {"kesto_win/room/pic.dds", patternedDxt5Picture(0x001F)},
                  {"kesto_win/room/pic.kes", discMask16()},
                  {"kesto_win/room/room.kls", "<layer red=\"32\" green=\"48\" blue=\"64\"/>"}},
                 160, 120);
    }

    void play(const std::string& actions)
    {
        runActionList(Context{room, room->findSprite("pane"), nullptr}, nullptr, nullptr, listFromText(actions),
                      nullptr);
    }

};

TEST_F(GlowFramesTest, SolidAndOuterGlowsSwitchTheDrawnGlow)
{
    play(R"(<set_glow red="255" green="255" alpha="255" size="2"/>)");
    room->draw(nullptr);
    expectFrame(0x54d472862bfb52c9ull, "glow_solid");
    play("<set_outer_glow/>");
    room->draw(nullptr);
    expectFrame(0xe10b79b3d75f27beull, "glow_outer");
    play("<set_solid_glow/>");
    room->draw(nullptr);
    // Back to solid, the first frame again.
    expectFrame(0x54d472862bfb52c9ull, "glow_solid");
}

} // namespace
} // namespace kesto::test
