// The view of a container: the default view, zoom limits and bounds, and the
// two-pointer pan, pinch zoom and rotation.

#include "core/view_layout.h"
#include "scene/input/pointer.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// Checks how a container's view is built, limited and moved by one or two pointers. The display
// area and the container are both 200 by 100, so in the default view one display unit is one
// container unit and the expected numbers can be worked out by hand. A gesture needs its calls in
// order: enablePan, a press for each pointer, then the moves that shift, widen or turn the view.
// Up is (0, -1), as y grows downwards.
class ContainerViewTest : public test::SceneTest {
protected:
    ContainerViewTest()
    {
        // IntRect lists left, right, top, bottom. The room already exists here, since member
        // initialisers run before the constructor's body.
        viewLayout().letterbox = {0, 200, 0, 100};
        room->setBackground(nullptr, 200, 100);
    }

    // Puts the pointer at a point of the display area.
    static void place(Pointer& pointer, int x, int y) { pointer.cursor.lastRaw = IntPoint{x, y}; }

    void press(Pointer& pointer, int x, int y)
    {
        // The container is handed just the pointer, so the position has to be in lastRaw before
        // the call.
        place(pointer, x, y);
        room->panPointerPressed(&pointer);
    }

    void moveTo(Pointer& pointer, int x, int y)
    {
        place(pointer, x, y);
        room->panPointerMoved(&pointer);
    }

    SpriteContainer* room = push("room");
    Pointer first;
    Pointer second;
};

TEST_F(ContainerViewTest, TheDefaultViewShowsTheWholeContainerUpright)
{
    const ContainerView& view = room->view;
    EXPECT_FLOAT_EQ(view.width, 200.0f);
    EXPECT_FLOAT_EQ(view.centerX, 100.0f);
    EXPECT_FLOAT_EQ(view.centerY, 50.0f);
    EXPECT_FLOAT_EQ(view.upY, -1.0f);
    EXPECT_FLOAT_EQ(room->aspect, 2.0f);

    // The fields are width, height, centre x and y, then the up vector; the aspect is 50 / 100 =
    // 0.5.
    ContainerView tall{50, 100, 10, 20, 0, -1};
    room->setView(&tall);
    EXPECT_FLOAT_EQ(room->aspect, 0.5f);
    room->width = 0;
    room->height = 0;
    room->setView(nullptr);
    EXPECT_FLOAT_EQ(room->aspect, 0.5f) << "a view without height keeps the aspect";
}

TEST_F(ContainerViewTest, TheViewStaysWithinItsZoomLimitsAndBounds)
{
    struct Case {
        ContainerView view;
        IntRect bounds;
        ContainerView expected;
    };
    // With limits of 0.5 and 1 times the container, a view may be 100 to 200 wide and 50 to 100
    // high. The second case would start at 30 - 50 = -20 and 10 - 25 = -15, so its centre moves to
    // (50, 25). The third would reach 380 + 50 = 430 and 390 + 25 = 415, past 400, so it moves to
    // (350, 375). The last keeps 150 by 60 although that is not the container's 2 to 1.
    const Case cases[] = {
        // Too large: at most the container's size; centred between narrower bounds.
        {{400, 300, 100, 50, 0, -1}, {0, 150, 0, 80}, {200, 100, 75, 40, 0, -1}},
        // Too small: at least half of it; pushed back in from the left and the top.
        {{20, 10, 30, 10, 0, -1}, {0, 400, 0, 400}, {100, 50, 50, 25, 0, -1}},
        // Out on the right and the bottom.
        {{100, 50, 380, 390, 0, -1}, {0, 400, 0, 400}, {100, 50, 350, 375, 0, -1}},
        // Inside: unchanged.
        {{150, 60, 200, 200, 0, -1}, {0, 400, 0, 400}, {150, 60, 200, 200, 0, -1}},
    };
    room->zoomMin = 0.5f;
    for (const Case& c : cases) {
        room->view = c.view;
        room->viewBounds = c.bounds;
        room->clampView();
        EXPECT_FLOAT_EQ(room->view.width, c.expected.width);
        EXPECT_FLOAT_EQ(room->view.height, c.expected.height);
        EXPECT_FLOAT_EQ(room->view.centerX, c.expected.centerX) << c.view.centerX;
        EXPECT_FLOAT_EQ(room->view.centerY, c.expected.centerY) << c.view.centerY;
    }

    room->view.width = 400;
    // The upper limit becomes 1.5 * 200 = 300, which cuts the 400 without a call to clampView
    // here.
    room->setZoomLimits(0.1f, 1.5f);
    EXPECT_FLOAT_EQ(room->view.width, 300.0f) << "new limits clamp at once";
}

TEST_F(ContainerViewTest, OnePointerDragsTheContent)
{
    press(first, 100, 50);
    moveTo(first, 110, 50);
    EXPECT_FLOAT_EQ(room->view.centerX, 100.0f) << "panning is off";

    room->enablePan(false, IntRect{-1000, 1000, -1000, 1000});
    press(first, 100, 50);
    // The pointer goes 10 right and 5 up and the centre goes the other way: 100 - 10 = 90 and 50 +
    // 5 = 55.
    moveTo(first, 110, 45);
    EXPECT_FLOAT_EQ(room->view.centerX, 90.0f);
    EXPECT_FLOAT_EQ(room->view.centerY, 55.0f);
    moveTo(second, 0, 0);
    EXPECT_FLOAT_EQ(room->view.centerX, 90.0f) << "a pointer that is not panning moves nothing";
}

TEST_F(ContainerViewTest, TwoPointersZoomAroundTheirMidpoint)
{
    room->enablePan(false, IntRect{-1000, 1000, -1000, 1000});
    // Without the higher limit the widened view would be cut back to the container's width of 200.
    room->zoomMax = 2.0f;
    press(first, 50, 50);
    press(second, 150, 50);
    moveTo(second, 130, 50);
    // Closer by 20 along a horizontal line: the view widens by 20 and keeps
    // its aspect; the midpoint (90, 50) keeps its place.
    EXPECT_FLOAT_EQ(room->view.width, 220.0f);
    // The distance falls from 100 to 80 and the difference is added to the width; scaling by the
    // ratio would have given 250. The height is 220 / 2.
    EXPECT_FLOAT_EQ(room->view.height, 110.0f);
    // One display unit now covers 220 / 200 = 1.1 container units. The midpoint lies 10 left of
    // the display's centre, which makes 11, so the centre has to be 90 + 11 = 101.
    EXPECT_FLOAT_EQ(room->view.centerX, 101.0f);
    EXPECT_FLOAT_EQ(room->view.centerY, 50.0f);
    EXPECT_FLOAT_EQ(room->view.upY, -1.0f) << "rotation is off";
}

TEST_F(ContainerViewTest, TwoPointersTurnTheViewWhenRotationIsOn)
{
    room->enablePan(true, IntRect{-1000, 1000, -1000, 1000});
    press(first, 100, 50);
    press(second, 150, 50);
    moveTo(second, 100, 100);
    // The up vector goes from (0, -1) to (1, 0). EXPECT_NEAR is used because EXPECT_FLOAT_EQ
    // allows a few units in the last place, which is next to nothing around 0.
    EXPECT_NEAR(room->view.upX, 1.0f, 1e-6f) << "a quarter turn clockwise";
    EXPECT_NEAR(room->view.upY, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(room->view.width, 200.0f) << "the same distance: the same size";
}

TEST_F(ContainerViewTest, PointersCloserThanOneUnitChangeNothingButTheViewIsClamped)
{
    room->enablePan(true, IntRect{-1000, 1000, -1000, 1000});
    press(first, 100, 50);
    press(second, 100, 50);
    // Both pointers share one point, so they give no direction to work from. The width set past
    // its limit shows that the move still ends in a clamp.
    room->view.width = 300;
    moveTo(second, 100, 50);
    EXPECT_FLOAT_EQ(room->view.width, 200.0f);
    EXPECT_FLOAT_EQ(room->view.upY, -1.0f);
}

TEST_F(ContainerViewTest, PanPointersComeAndGo)
{
    room->enablePan(false, IntRect{-1000, 1000, -1000, 1000});
    Pointer third;
    press(first, 10, 10);
    press(second, 20, 20);
    press(third, 30, 30);
    EXPECT_EQ(room->panPointers[0], &first);
    EXPECT_EQ(room->panPointers[1], &second) << "a third pointer is ignored";
    // The remaining pointer moves to slot 0 together with its position. The third is not taken up
    // afterwards, so slot 1 stays empty.
    room->panPointerReleased(&first);
    EXPECT_EQ(room->panPointers[0], &second);
    EXPECT_EQ(room->panPointerPositions[0], (IntPoint{20, 20}));
    EXPECT_EQ(room->panPointers[1], nullptr);
    room->disablePan();
    EXPECT_EQ(room->panPointers[0], nullptr);
    EXPECT_FALSE(room->panEnabled);
}

} // namespace
} // namespace kesto
