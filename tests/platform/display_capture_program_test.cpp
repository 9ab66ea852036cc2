// Captures of the display end to end: the real program on the null host with
// data built by kesto-pack. The screen "scene" is a full red wall; its start
// list loads the dialog on top, whose regions take snapshots of the scene.
// Lists run from the steps about the dialog, as its scripts would.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/region_sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "tests/platform/frame_colours.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

// 0xC8 is 200, the red value of the scene's wall; the blue is just as strong.
constexpr std::uint32_t kRed = 0xFFC80000;
constexpr std::uint32_t kBlue = 0xFF0000C8;

RegionSprite* regionOf(SpriteContainer* container, const char* name)
{
    // Null when the container is missing, has no sprite of that name, or the sprite is of another
    // kind.
    return container ? dynamic_cast<RegionSprite*>(container->findSprite(name)) : nullptr;
}

// Starts the actions as a top-level run about the dialog; true when the run
// ended at once.
bool runAboutDialog(const std::string& actions)
{
    return runActionList(Context{LayerStack::findByName("dialog"), nullptr, nullptr}, nullptr, nullptr,
                         listFromText(actions), nullptr);
}

class DisplayCaptureProgramTest : public ProgramFixture {
protected:
    // The documents name test actions and the test picture, so both are registered before the
    // program loads them. The backdrop covers 0 to 799 by 0 to 599, centred at (400, 300). The
    // dialog's own backdrop has alpha 0, so the scene shows through, and the slow screen's load is
    // held by a test_wait of 30 runs.
    DisplayCaptureProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        const std::string backdrop = R"( backdrop="1" right="799" bottom="599" x="400" y="300")";
        EXPECT_TRUE(buildArchive(
            folder(), "kesto_win/1.aeg",
            {{"kesto_win/gamedata.kls", R"(<gamedata><start_actions><set_screen screen="scene"/></start_actions>)"
                                        "</gamedata>"},
             {"kesto_win/scene/scene.kel", "<layer><test_picture name=\"wall\"" + backdrop + " red=\"200\"/></layer>"},
             {"kesto_win/scene/scene.kls",
              R"(<layer><start_actions><load_screen screen="dialog"/></start_actions></layer>)"},
             {"kesto_win/dialog/dialog.kel",
              "<layer><test_picture name=\"frame\"" + backdrop + " alpha=\"0\"/>"
              R"(<region name="mirror" left="100" right="299" top="100" bottom="249"/>)"
              R"(<region name="glass" left="500" right="699" top="100" bottom="249"/></layer>)"},
             {"kesto_win/dialog/dialog.kls", "<layer/>"},
             {"kesto_win/slow/slow.kel", "<layer><test_picture name=\"frame\"" + backdrop + " alpha=\"0\"/></layer>"},
             {"kesto_win/slow/slow.kls",
              R"(<layer><load_actions wait="1"><test_wait runs="30"/></load_actions></layer>)"}}));
        markLog().clear();
    }

    // Runs the program; `step` is called after each frame once the dialog
    // has loaded, with the number of that frame counted from 0.
    void runWithDialog(const std::function<void(int)>& step, int frames = 120)
    {
        // Becomes the first frame on which the dialog is loaded and on top. It is not reset, so
        // the steps go on when another screen covers the dialog or the dialog is removed.
        int readyAt = -1;
        for (int frame = 1; frame < frames; ++frame) {
            // The callbacks hold references to readyAt and step, which works because run() is
            // called before this method returns.
            at(frame, [&readyAt, &step, frame] {
                SpriteContainer* dialog = LayerStack::findByName("dialog");
                if (readyAt < 0 && dialog && !dialog->isLoading() && LayerStack::top() == dialog)
                    readyAt = frame;
                if (readyAt >= 0)
                    step(frame - readyAt);
            });
        }
        EXPECT_EQ(run(frames), 0);
        EXPECT_GE(readyAt, 0) << "the dialog loads";
    }
};

TEST_F(DisplayCaptureProgramTest, TheRegionKeepsTheSceneAsDrawnAndOnlyTheLaterOfTwoRequestsIsTaken)
{
    // The starting values differ from what is expected, so a step that is never reached fails the
    // test.
    bool firstRunEnded = true;
    std::size_t glassPixels = 0;
    std::size_t mirrorPixelsAfterTwo = 1;
    std::uint32_t insideMirror = 0;
    std::uint32_t outsideMirror = 0;
    Names marksAfterOneTick;
    runWithDialog([&](int step) {
        SpriteContainer* dialog = LayerStack::findByName("dialog");
        RegionSprite* mirror = regionOf(dialog, "mirror");
        RegionSprite* glass = regionOf(dialog, "glass");
        ASSERT_NE(mirror, nullptr);
        ASSERT_NE(glass, nullptr);
        switch (step) {
        case 0:
            firstRunEnded = runAboutDialog(R"(<capture_display layer="scene" region="mirror"/><test_mark tag="one"/>)");
            // Asked for before the next paint, so this request takes the single slot from the one
            // for the mirror; the earlier list still goes on.
            runAboutDialog(R"(<capture_display layer="scene" region="glass"/><test_mark tag="two"/>)");
            break;
        case 2:
            marksAfterOneTick = markLog();
            mirrorPixelsAfterTwo = mirror->capturePixels.size();
            glassPixels = glass->capturePixels.size();
            runAboutDialog(R"(<capture_display layer="scene" region="mirror"/>)");
            break;
        case 4:
            mirror->color = 0xFFFFFFFF;
            // The wall changes after the snapshot was taken, so kept and live pixels differ: red
            // inside the mirror, blue around it.
            LayerStack::findByName("scene")->findSprite("wall")->color = kBlue;
            break;
        case 6:
            // (200, 175) lies within the mirror, 100 to 299 by 100 to 249; (400, 400) lies below
            // both regions.
            insideMirror = compat::lastFrame().at(200, 175);
            outsideMirror = compat::lastFrame().at(400, 400);
            break;
        default:
            break;
        }
    });
    EXPECT_FALSE(firstRunEnded) << "the request holds its list for the paint";
    EXPECT_EQ(marksAfterOneTick, (Names{"one", "two"})) << "both lists go on at the next run";
    EXPECT_EQ(mirrorPixelsAfterTwo, 0u) << "the later request replaced the earlier one";
    // The snapshot has the size of the display, 800 x 600 = 480000 pixels, not the region's 200 x
    // 150.
    EXPECT_EQ(glassPixels, 800u * 600u);
    EXPECT_TRUE(nearColour(outsideMirror, kBlue)) << std::hex << outsideMirror;
    EXPECT_TRUE(nearColour(insideMirror, kRed)) << "the snapshot keeps the scene as it was: " << std::hex
                                                << insideMirror;
}

TEST_F(DisplayCaptureProgramTest, ALoadingLayerCapturesNothingAndClearingOrDestroyingTheRegionEndsItsCapture)
{
    std::uint32_t firstPixel = 0;
    std::uint32_t keptPixel = 1;
    bool slowWasLoading = false;
    bool slotEmptiedAfterPaint = false;
    std::size_t clearedPixels = 1;
    bool targetForgotten = false;
    runWithDialog([&](int step) {
        SpriteContainer* dialog = LayerStack::findByName("dialog");
        RegionSprite* mirror = regionOf(dialog, "mirror");
        switch (step) {
        case 0:
            runAboutDialog(R"(<capture_display layer="scene" region="mirror"/>)");
            break;
        case 2:
            ASSERT_FALSE(mirror->capturePixels.empty());
            // Rows are 800 pixels wide, so this is index 240400, row 300 and column 400, in the
            // middle of the display.
            firstPixel = mirror->capturePixels[300 * 800 + 400];
            // Blue from here on: a capture wrongly taken at the next paint would change the pixel
            // read in step 3.
            LayerStack::findByName("scene")->findSprite("wall")->color = kBlue;
            runAboutDialog(R"(<load_screen screen="slow"/>)");
            // The slow layer is still loading, so this request finds nothing to draw and must
            // lapse.
            runAboutDialog(R"(<capture_display layer="slow" region="mirror"/>)");
            slowWasLoading = LayerStack::findByName("slow") && LayerStack::findByName("slow")->isLoading();
            break;
        case 3:
            // The slot is emptied by the paint even when nothing was captured; otherwise the
            // request could fire later, once the layer had loaded.
            slotEmptiedAfterPaint = LayerStack::state().displayCapture.target == nullptr;
            ASSERT_FALSE(mirror->capturePixels.empty());
            keptPixel = mirror->capturePixels[300 * 800 + 400];
            runAboutDialog(R"(<clear_region region="mirror"/>)");
            // Clearing takes effect at once, so the size can be read in the same step.
            clearedPixels = mirror->capturePixels.size();
            break;
        case 5:
            runAboutDialog(R"(<capture_display layer="scene" region="glass"/>)");
            // The dialog goes with a request still pending. Its region must leave the slot, or the
            // slot would keep a pointer to a destroyed sprite for the next paint. Later steps find
            // no dialog, and regionOf then gives null.
            LayerStack::remove(dialog);
            targetForgotten = LayerStack::state().displayCapture.target == nullptr;
            break;
        default:
            break;
        }
    });
    EXPECT_TRUE(slowWasLoading);
    EXPECT_TRUE(slotEmptiedAfterPaint) << "the request lapses after the paint";
    EXPECT_TRUE(nearColour(firstPixel, kRed)) << std::hex << firstPixel;
    EXPECT_EQ(keptPixel, firstPixel) << "the region keeps its old snapshot";
    EXPECT_EQ(clearedPixels, 0u);
    EXPECT_TRUE(targetForgotten) << "a destroyed region leaves the slot";
}

} // namespace
} // namespace kesto::test
