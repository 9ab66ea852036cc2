// The layer and object actions end to end: the real program on the null host
// with data built by kesto-pack and the mouse injected. A shown layer that
// blocks takes a click that hits none of its sprites; an "out" list that
// destroys the sprite the pointer moves onto leaves the pointer over what
// lies beneath.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <string>
#include <vector>

namespace kesto::test {
namespace {

// A room with a coin that marks its releases and hides a gem whose copy lies
// under the coin, and a veil added on top that blocks the pointer and has one
// sprite far from the coin.
DataFiles veiledGame()
{
    // The pictures' right and bottom are last pixels: the frame's 799 and 599 make 800 x 600
    // around its centre (400, 300), and the coin and gem are 60 x 60. The start list hides the gem
    // and makes the visible copy "shadow", so the room ends with four sprites: frame, coin, gem
    // and shadow. In the coin's "out" list the detach stands before the mark, so a "coin out" mark
    // means the copy's removal was asked for first.
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<set_screen screen=\"room\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/room/room.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\""
             " red=\"32\" green=\"64\" blue=\"96\"/>"
             "<test_picture name=\"coin\" x=\"200\" y=\"150\" right=\"59\" bottom=\"59\" blue=\"255\"/>"
             "<test_picture name=\"gem\" x=\"300\" y=\"150\" right=\"59\" bottom=\"59\" green=\"255\"/>"
             "</layer>"},
            {"kesto_win/room/room.kls",
             "<layer><sprite name=\"coin\">"
             "<entry gesture=\"up\" cursor_mode=\"any\"><test_mark tag=\"coin up\"/></entry>"
             "<entry gesture=\"out\" cursor_mode=\"any\"><detach_object name=\"shadow\"/>"
             "<test_mark tag=\"coin out\"/></entry></sprite>"
             "<start_actions><hide sprite=\"gem\"/><copy_sprite sprite=\"gem\" bind_to=\"coin\" name=\"shadow\"/>"
             "<add_screen screen=\"veil\"/></start_actions></layer>"},
            {"kesto_win/veil/veil.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"corner\" x=\"700\" y=\"500\" right=\"19\" bottom=\"19\" red=\"255\"/>"
             "</layer>"},
            {"kesto_win/veil/veil.kls", "<layer><start_actions><block_hit_test/></start_actions></layer>"}};
}

class ObjectActionsProgramTest : public ProgramFixture {
protected:
    // The mark log is reached through a free function and is not a member of the fixture, so it is
    // emptied here to keep an earlier test's marks out of this one's expectations.
    ObjectActionsProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }

    // The context names the room but no sprite and no pointer, so actions meant for the veil must
    // carry layer="veil".
    static void runActions(const std::string& actions)
    {
        Context context{LayerStack::findByName("room"), nullptr, nullptr};
        runActionList(context, nullptr, nullptr, listFromText(actions), nullptr);
    }
    // The pointer is part of the condition because a test later reads pointerList()[0]; the veil
    // being loaded alone does not show that a pointer exists.
    static bool veilShown()
    {
        SpriteContainer* veil = LayerStack::findByName("veil");
        return veil && !veil->isLoading() && !pointerList().empty();
    }
};

// Three clicks go to the same spot over the coin: with the veil blocking, after it is unblocked,
// and with it blocking again but hidden. Counted from the frame the veil is ready, presses come at
// steps 2, 8 and 14, releases one step later, and the log is read at 5, 11 and 17, two steps after
// each release.
TEST_F(ObjectActionsProgramTest, AShownBlockingLayerTakesAClickThatHitsNoneOfItsSprites)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", veiledGame()));
    int readyAt = 0;
    std::vector<std::vector<std::string>> marks;
    for (int frame = 1; frame < 300; ++frame) {
        // The callbacks run inside run(300) below, after this loop has ended. The frame number is
        // therefore captured by value, while the shared results are captured by reference and live
        // until the test returns.
        at(frame, [&, frame] {
            if (readyAt == 0 && veilShown()) {
                // Zero means not ready yet, which is unambiguous because the frames here start at
                // 1. Counting steps from this frame keeps the test independent of how long loading
                // takes.
                readyAt = frame;
                compat::injectMouseMove(200, 150);
            }
            if (readyAt == 0)
                return;
            int step = frame - readyAt;
            if (step == 2 || step == 8 || step == 14)
                compat::injectMouseButton(0, true);
            if (step == 3 || step == 9 || step == 15)
                compat::injectMouseButton(0, false);
            if (step == 5) {
                // The log is read before the veil is unblocked. It needs no clearing here, since
                // the first click is expected to leave it empty.
                marks.push_back(markLog());
                runActions("<unblock_hit_test layer=\"veil\"/>");
            }
            if (step == 11) {
                marks.push_back(markLog());
                markLog().clear();
                // The switch must be written out: block_mouse without it turns blocking off.
                // Blocking is set again before hiding, so that a third mark proves the hidden
                // state lets the click through and not a cleared flag.
                runActions("<block_mouse layer=\"veil\" block=\"1\"/><hide_layer layer=\"veil\"/>");
            }
            if (step == 17)
                marks.push_back(markLog());
        });
    }
    EXPECT_EQ(run(300), 0);
    // A veil that never gets ready leaves no entries, so the count is asserted before the list is
    // indexed.
    ASSERT_EQ(marks.size(), 3u) << "the veil loads";
    EXPECT_TRUE(marks[0].empty()) << "the veil takes the click";
    EXPECT_EQ(marks[1], (std::vector<std::string>{"coin up"}));
    EXPECT_EQ(marks[2], (std::vector<std::string>{"coin up"})) << "a hidden layer blocks nothing";
}

// The pointer rests on the coin and then moves to the copy at (300, 150). Leaving the coin runs
// its "out" list, which removes that copy during the same change of hover, so the hovered sprite
// must not be left pointing at it.
TEST_F(ObjectActionsProgramTest, AnOutListThatDestroysTheNextHoveredSpriteLeavesThePointerOverWhatLiesBeneath)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", veiledGame()));
    int readyAt = 0;
    bool copyHovered = false;
    bool nothingHovered = false;
    for (int frame = 1; frame < 300; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && veilShown()) {
                readyAt = frame;
                // The veil must stop blocking first, or the pointer would not reach the coin
                // beneath and no "out" list could run.
                runActions("<unblock_hit_test layer=\"veil\"/>");
                compat::injectMouseMove(200, 150);
            }
            if (readyAt == 0)
                return;
            int step = frame - readyAt;
            if (step == 3) {
                SpriteContainer* room = LayerStack::findByName("room");
                // Four sprites mean the copy still exists just before the move; without this check
                // a copy that was never made would pass the later count of three.
                copyHovered = room->sprites.size() == 4;
                compat::injectMouseMove(300, 150);
            }
            if (step == 6) {
                SpriteContainer* room = LayerStack::findByName("room");
                Sprite* hovered = pointerList()[0]->hoveredSprite;
                // Either no sprite or the backdrop counts as lying beneath. The count of three
                // shows that the copy has left the room by then, with frame, coin and hidden gem
                // remaining.
                nothingHovered = (!hovered || hovered == room->findSprite("frame")) && room->sprites.size() == 3;
            }
        });
    }
    EXPECT_EQ(run(300), 0);
    ASSERT_NE(readyAt, 0);
    EXPECT_TRUE(copyHovered) << "the copy is in the room";
    EXPECT_TRUE(nothingHovered);
    EXPECT_EQ(markLog(), (std::vector<std::string>{"coin out"}));
}

} // namespace
} // namespace kesto::test
