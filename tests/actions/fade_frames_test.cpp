// Golden frames of a fade held by its sprite's paused clock: a picture of a
// container loaded from kesto-pack data fades out on virtual time, drawn
// through the software renderer on the null host. While the clock is
// paused the frame stays as it was; resumed, the fade goes on from there.

#include "core/clock.h"
#include "platform/compat/testing.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "tests/actions/room_frames_fixture.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

// The yellow picture over the room's blue-grey: whole, at alpha 127 (also
// while the clock is paused) and at alpha 63.
constexpr std::uint64_t kOpaque = 0x986f4db89bdd477dull;
constexpr std::uint64_t kHalf = 0x8281db9d5bd6c77dull;
constexpr std::uint64_t kQuarter = 0xc4005a8a9c8bc77dull;

class FadeFramesTest : public RoomFramesFixture {
protected:
    void SetUp() override
    {
        compat::useVirtualTime(1000);
        updateGlobalTime();
        loadRoom({{"kesto_win/room/room.kel",
                   "<layer version=\"2\">"
                   "<test_picture name=\"pane\" image=\"pic\" right=\"7\" bottom=\"7\" x=\"80\""
                   " y=\"60\" scale=\"8\"/></layer>"},
                  {"kesto_win/room/pic.dds", solidDxt1(0xFFE0)},
                  {"kesto_win/room/room.kls", "<layer red=\"32\" green=\"48\" blue=\"64\"/>"}},
                 160, 120);
        if (HasFatalFailure())
            return;
        pane = room->findSprite("pane");
        ASSERT_NE(pane, nullptr);
        pane->clock = Clock::get("pane");
    }

    void TearDown() override
    {
        Clock::get("pane")->resume(true);
        RoomFramesFixture::TearDown();
    }

    // Time passes, the runs step, the room is drawn.
    void frame(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        updateActionRuns();
        room->draw(nullptr);
    }

    Sprite* pane = nullptr;
};

TEST_F(FadeFramesTest, APausedClockHoldsTheFadeAndResumingGoesOnWithoutAJump)
{
    runActionList(Context{room, pane, nullptr}, nullptr, nullptr,
                  listFromText(R"(<fade_alpha alpha="0" duration="1"/>)"), nullptr);
    room->draw(nullptr);
    expectFrame(kOpaque, "fade_opaque");
    frame(500);
    expectFrame(kHalf, "fade_half");
    pane->clock->pause();
    frame(500);
    expectFrame(kHalf, "fade_half");
    pane->clock->resume(true);
    frame(250);
    expectFrame(kQuarter, "fade_quarter");
}

} // namespace
} // namespace kesto::test
