// The sprite property actions and conditions where pointers and frames are
// involved, end to end: the real program on the null host with data built
// by kesto-pack, driven by an injected mouse. The game data's start list
// sets the screen "room"; once it (and the layers its start list loads) is
// drawn, the test's steps run, one per frame, and input a step injects
// arrives before the next frame.

#include "platform/compat/testing.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/platform/frame_colours.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// Left open on purpose: each use appends its colour and the closing "/>". The edges are inclusive,
// so right 799 and bottom 599 make 800 x 600, centred on (400, 300).
const std::string kBackdrop = R"(<test_picture name="frame" backdrop="1" right="799" bottom="599" x="400" y="300")";

// A box of side `side` at (x, y) in a colour.
std::string box(const std::string& name, int x, int y, int side, const std::string& colour)
{
    // The position is the centre and the edges are inclusive: a side of 100 gives right="99", and
    // at x 200 the box covers about 150 to 249.
    return "<test_picture name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" right=\"" + std::to_string(side - 1) + "\" bottom=\"" + std::to_string(side - 1) + "\" " + colour +
           "/>";
}

// A sprite's entry that marks "down <name of the run's sprite>".
std::string downEntry(const std::string& sprite)
{
    // The tag is filled in when the entry runs, so the mark names the sprite the run is about,
    // which need not be the one that was pressed.
    return "<sprite name=\"" + sprite +
           "\"><entry gesture=\"down\" cursor_mode=\"any\"><test_mark tag=\"down (sprite)\"/></entry></sprite>";
}

// A test packs its layers, fills a vector of steps and calls play, which runs the program to its
// end. Expectations on the marks come after that; those on live sprites must sit inside a step,
// while the scene exists.
class SpriteInputTest : public ProgramFixture {
protected:
    // The test actions and the picture kind have to be known before the program reads data that
    // uses them. The mark log is shared by the tests, so it is emptied as well.
    SpriteInputTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }

    // Packs the game data, whose start list sets the screen "room", with the
    // layers' files: for each layer its sprites (.kel) and document (.kls).
    void pack(const std::map<std::string, std::pair<std::string, std::string>>& layers,
              const std::string& startActions = R"(<set_screen screen="room"/>)")
    {
        DataFiles files{{"kesto_win/gamedata.kls", "<gamedata><start_actions>" + startActions +
                                                       "</start_actions></gamedata>"}};
        for (const auto& [name, texts] : layers) {
            files.push_back({"kesto_win/" + name + "/" + name + ".kel", "<layer version=\"2\">" + texts.first +
                                                                          "</layer>"});
            files.push_back({"kesto_win/" + name + "/" + name + ".kls", "<layer>" + texts.second + "</layer>"});
        }
        ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", files));
    }

    // Runs the program; once every one of `ready` has loaded and been drawn,
    // step i runs i frames later. Answers whether the last step ran.
    bool play(const std::vector<std::string>& ready, std::vector<std::function<void()>> steps)
    {
        constexpr int kFrames = 300;
        // Zero means not ready yet, which cannot be mistaken for a frame because the frames are
        // counted from 1.
        int readyAt = 0;
        bool finished = false;
        for (int frame = 1; frame < kFrames; ++frame) {
            // The locals are captured by reference, which holds because run() below returns before
            // they go out of scope; the frame number changes in the loop and is copied.
            at(frame, [&, frame] {
                if (readyAt == 0 && allLoaded(ready))
                    readyAt = frame;
                // If the layers are ready at frame 12, step 0 runs at frame 13 and step 5 at frame
                // 18. The gap gives the ready frame itself time to be drawn.
                int step = readyAt == 0 ? -1 : frame - readyAt - 1;
                if (step >= 0 && step < static_cast<int>(steps.size())) {
                    // Empty entries are idle frames that give input time to take effect. Calling
                    // an empty std::function would throw.
                    if (steps[step])
                        steps[step]();
                    // The last step must fall before frame 300. If the layers are ready too late
                    // for that, this stays false and the ASSERT_TRUE around play fails.
                    finished = step + 1 == static_cast<int>(steps.size());
                }
            });
        }
        EXPECT_EQ(run(kFrames), 0);
        return finished;
    }

    static bool allLoaded(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            // A layer that is not there yet counts as not loaded, because screens come in later,
            // through start lists.
            SpriteContainer* container = LayerStack::findByName(name);
            if (!container || container->isLoading())
                return false;
        }
        return true;
    }

    // Runs the actions at once, about the layer.
    static void act(const std::string& layer, const std::string& actions)
    {
        runActionList(Context{LayerStack::findByName(layer)}, nullptr, nullptr, listFromText(actions), nullptr);
    }
    // A condition with a branch that marks `tag` and one that marks `tag`
    // with " not" after it.
    static std::string marking(const std::string& condition, const std::string& tag)
    {
        std::string keyword = condition.substr(0, condition.find(' '));
        // A condition whose objects are missing leaves neither the tag nor its " not" form, so a
        // missing mark is a result as well.
        return "<" + condition + "><true><test_mark tag=\"" + tag + "\"/></true><false><test_mark tag=\"" + tag +
               " not\"/></false></" + keyword + ">";
    }
    static Sprite* spriteOf(const std::string& layer, const std::string& name)
    {
        SpriteContainer* container = LayerStack::findByName(layer);
        return container ? container->findSprite(name) : nullptr;
    }

    static void press() { compat::injectMouseButton(0, true); }
    static void release() { compat::injectMouseButton(0, false); }
};

TEST_F(SpriteInputTest, ASurrogateTakesTheHoverAndThePointerEventsOfItsSprite)
{
    pack({{"room", {kBackdrop + R"( red="20"/>)" + box("a", 200, 150, 100, R"(red="255")") +
                        box("b", 600, 150, 100, R"(green="255")"),
                    downEntry("a") + downEntry("b")}}});
    // The vector is sized first and the unused slots stay empty. The gaps between steps matter:
    // injected input arrives before the next frame, so its effect is checked some frames later.
    std::vector<std::function<void()>> steps(14);
    steps[0] = [] { compat::injectMouseMove(200, 150); };
    // The pointer rests on a. The same condition on b is asked before and after set_surrogate
    // within one step, so the hover has to pass to b at once, without a mouse movement.
    steps[3] = [] {
        act("room", marking(R"(if_pointer_over sprite="a")", "a over") + marking(R"(if_pointer_over sprite="b")", "b over") +
                        R"(<set_surrogate sprite="a" surrogate_of="b"/>)" +
                        marking(R"(if_pointer_over sprite="b")", "b over"));
        // Exactly 1: the hover is moved over to b and not counted twice.
        EXPECT_EQ(spriteOf("room", "b")->hoverCount, 1);
    };
    steps[5] = press;
    steps[7] = release;
    // This point lies outside both boxes (a covers x 150 to 249, b 550 to 649), so the hover that
    // b received through a must end too.
    steps[9] = [] { compat::injectMouseMove(400, 450); };
    steps[12] = [] { act("room", marking(R"(if_pointer_over sprite="b")", "b over")); };
    ASSERT_TRUE(play({"room"}, steps));
    EXPECT_EQ(markLog(), (Names{"a over", "b over not", "b over", "down b", "b over not"}))
        << "a press on a runs b's entry about b";
}

TEST_F(SpriteInputTest, ADraggedSpriteStaysInsideItsDragRectangle)
{
    // The area's screen bounds are 200..399 by 400..499.
    pack({{"room", {kBackdrop + R"( red="20"/>)" +
                        R"(<test_picture name="area" x="300" y="450" right="199" bottom="99" alpha="0"/>)" +
                        box("box", 250, 450, 40, R"(blue="255")"),
                    R"(<start_actions><set_draggable sprite="box" bounds="area"/></start_actions>)"}}});
    std::vector<KestoPoint> seen;
    auto note = [&seen] { seen.push_back(spriteOf("room", "box")->location); };
    std::vector<std::function<void()>> steps(16);
    steps[0] = [] { compat::injectMouseMove(250, 450); };
    steps[2] = press;
    // A small move inside the area first, then one far beyond its lower right corner: (700, 590)
    // has to be held at (399, 499).
    steps[4] = [] { compat::injectMouseMove(260, 455); };
    steps[6] = [] { compat::injectMouseMove(700, 590); };
    steps[8] = note;
    // Now beyond the upper left corner: (20, 300) is held at (200, 400). The limit applies to the
    // location of the box, its centre, so about half of the box can reach out of the area.
    steps[9] = [] { compat::injectMouseMove(20, 300); };
    steps[11] = note;
    steps[12] = release;
    steps[14] = note;
    ASSERT_TRUE(play({"room"}, steps));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].x, 399.0f);
    EXPECT_EQ(seen[0].y, 499.0f);
    EXPECT_EQ(seen[1].x, 200.0f);
    EXPECT_EQ(seen[1].y, 400.0f);
    EXPECT_EQ(seen[2].x, 200.0f) << "dropped where it was held";
}

TEST_F(SpriteInputTest, ASpriteLimitedToCursorModesIsPickedOnlyInTheModesItsPatternMatches)
{
    pack({{"room", {kBackdrop + R"( red="20"/>)" + box("door", 400, 300, 100, R"(red="255")") +
                        box("drag_x", 780, 20, 4, R"(red="255")") + box("open", 780, 40, 4, R"(red="255")"),
                    downEntry("door")}}});
    // Fills slots `at` and `at + 2`, so the vector must already be long enough; the last use, at
    // 17, needs slot 19 of the 24.
    auto click = [](std::vector<std::function<void()>>& steps, std::size_t at) {
        steps[at] = press;
        steps[at + 2] = release;
    };
    std::vector<std::function<void()>> steps(24);
    steps[0] = [] {
        // The pattern admits every mode that does not begin with "drag". In mode "drag_x" the
        // first click must therefore leave no mark, which is why "open" directly follows "drag_x"
        // in the expected log.
        act("room", R"(<limit_to_cursor_mode sprite="door" cursor_mode="!drag*"/>)"
                    R"(<set_cursor_mode sprite="drag_x" all="1"/><test_mark tag="drag_x"/>)");
        compat::injectMouseMove(400, 300);
    };
    click(steps, 3);
    steps[7] = [] {
        act("room", R"(<set_cursor_mode sprite="open" all="1"/><test_mark tag="open"/>)");
        // Each phase also moves the pointer a little, from 400 to 410 and back, so that new mouse
        // input follows the change of mode before the click.
        compat::injectMouseMove(410, 300);
    };
    click(steps, 10);
    steps[14] = [] {
        // Without a cursor_mode the action lifts the limit, so the door is picked in the very mode
        // that refused it at first.
        act("room", R"(<set_cursor_mode sprite="drag_x" all="1"/><limit_to_cursor_mode sprite="door"/>)"
                    R"(<test_mark tag="no limit"/>)");
        compat::injectMouseMove(400, 300);
    };
    click(steps, 17);
    ASSERT_TRUE(play({"room"}, steps));
    EXPECT_EQ(markLog(), (Names{"drag_x", "open", "down door", "no limit", "down door"}));
}

TEST_F(SpriteInputTest, ASpriteDrawnBelowAnotherLayersSpritesIsDrawnAndPickedThere)
{
    pack({{"room", {kBackdrop + R"( red="0" green="0" blue="60"/>)" + box("gem", 300, 300, 100, R"(red="255")"),
                    R"(<start_actions><load_screen screen="hud"/></start_actions>)" + downEntry("gem")}},
          {"hud", {kBackdrop + R"( alpha="0"/>)" + box("pane", 400, 300, 200, R"(green="255")"), downEntry("pane")}}});
    std::vector<std::uint32_t> alone;
    std::vector<std::uint32_t> overlap;
    std::uint64_t belowHash = 0;
    // Samples two points of the last frame. The gem covers about x 250 to 349 and the pane 300 to
    // 499, so 270 shows the gem alone and 330 the place where they overlap.
    auto look = [&] {
        alone.push_back(compat::lastFrame().at(270, 300));
        overlap.push_back(compat::lastFrame().at(330, 300));
    };
    std::vector<std::function<void()>> steps(16);
    steps[0] = [] {
        // With above="0" the gem is drawn with the hud but under its sprites, so the pane still
        // covers it and takes the press that follows.
        act("room", R"(<draw_with_layer sprite="gem" layer="hud" above="0"/>)");
        compat::injectMouseMove(330, 300);
    };
    // Looks two frames after the change, so that the last frame already contains it.
    steps[2] = [&] {
        look();
        belowHash = compat::lastFrame().hash();
    };
    steps[3] = press;
    steps[5] = release;
    // Without above="0" the gem goes over the pane. The pointer has not moved, yet the next press
    // must reach the gem: picking follows the drawing order.
    steps[6] = [] { act("room", R"(<draw_with_layer sprite="gem" layer="hud"/>)"); };
    steps[8] = look;
    steps[9] = press;
    steps[11] = release;
    // Leaving out the layer returns the gem to its own room, which lies under the hud as a whole.
    steps[12] = [] { act("room", R"(<draw_with_layer sprite="gem"/>)"); };
    steps[14] = look;
    ASSERT_TRUE(play({"room", "hud"}, steps));
    ASSERT_EQ(alone.size(), 3u);
    EXPECT_TRUE(nearColour(alone[0], kRed)) << std::hex << alone[0];
    EXPECT_TRUE(nearColour(overlap[0], kGreen)) << "the hud's pane over the gem: " << std::hex << overlap[0];
    EXPECT_TRUE(nearColour(overlap[1], kRed)) << "above the pane: " << std::hex << overlap[1];
    EXPECT_TRUE(nearColour(alone[2], kRed)) << "back in the room";
    EXPECT_TRUE(nearColour(overlap[2], kGreen)) << "under the whole hud again";
    // Covers the whole frame, not just the two points, so a change to any colour, size or place in
    // this test's layers calls for a new value.
    EXPECT_EQ(belowHash, 0x37815ea322badbb2ull) << "the golden frame: 0x" << std::hex << belowHash;
    EXPECT_EQ(markLog(), (Names{"down pane", "down gem"}));
}

TEST_F(SpriteInputTest, ASpritesPlaceIsTakenIntoTheTargetsViewBeforeTheHitTest)
{
    // The map is 400 x 300, shown over the whole 800 x 600 display: its
    // point (100, 75) lies under the room's (200, 150).
    pack({{"room", {kBackdrop + R"( red="20"/>)" + box("token", 200, 150, 10, R"(red="255")"),
                    R"(<start_actions><load_screen screen="map"/></start_actions>)"}},
          {"map", {R"(<test_picture name="frame" backdrop="1" right="399" bottom="299" x="200" y="150" alpha="0"/>)" +
                       box("spot", 100, 75, 20, R"(green="255")") + box("decoy", 200, 150, 20, R"(blue="255")"),
                   ""}}});
    std::vector<std::function<void()>> steps(3);
    steps[1] = [] {
        // The token at (200, 150) becomes (100, 75) in the map, within the spot, which covers
        // about 90 to 109 by 65 to 84. The decoy sits at the token's unconverted numbers, so a hit
        // test that skipped the conversion would mark "decoy" and "spot not".
        act("room", marking(R"(if_sprite_over sprite="token" target="map:spot")", "spot") +
                        marking(R"(if_sprite_over sprite="token" target="map:decoy")", "decoy") +
                        marking(R"(if_sprite_over sprite="nobody" target="map:spot")", "nobody") +
                        marking(R"(if_sprite_over sprite="token" target="nowhere:spot")", "nowhere"));
    };
    ASSERT_TRUE(play({"room", "map"}, steps));
    // The last two conditions name a missing sprite and a missing layer, and so leave no mark.
    EXPECT_EQ(markLog(), (Names{"spot", "decoy not"}));
}

TEST_F(SpriteInputTest, ALoadingScreenIsALockedLayerWhileTheScreenLoadsBehindIt)
{
    // The hall asks the condition in its own load list, while the veil is still up. The wait of
    // ten runs keeps the load going after that first answer.
    pack({{"veil", {kBackdrop + R"( red="200"/>)", ""}},
          {"hall", {kBackdrop + R"( red="20"/>)",
                    R"(<load_actions wait="1">)" + marking("if_has_locked_layer", "loading locked") +
                        R"(<test_wait runs="10"/></load_actions>)"}}},
         R"(<set_screen screen="hall" loading_screen="veil"/>)");
    std::vector<std::function<void()>> steps(30);
    // The 29 empty steps leave time for the veil to be hidden and removed after the hall has
    // loaded, before the condition is asked again.
    steps[29] = [] { act("hall", marking("if_has_locked_layer", "shown locked")); };
    // The veil is not in the ready list, because it goes away once the hall has loaded.
    ASSERT_TRUE(play({"hall"}, steps));
    EXPECT_EQ(markLog(), (Names{"loading locked", "shown locked not"}));
}

} // namespace
} // namespace kesto::test
