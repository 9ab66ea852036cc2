/*
 * Checks how App fits its view into the client area, maps client points into it and paints around
 * it. Most tests write a client size into the global window settings and run App::layoutView
 * through layoutClient, then read back the letterbox, the action lists that fired or the converted
 * points. The painting tests create a RecordingRenderer first and compare the quads that drawing
 * leaves in it, in drawing order. Since a layout works from global settings, the size and aspect
 * must be set before it runs and its results read after it.
 */
#include "app/app.h"
#include "app/app_state.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/event.h"
#include "core/view_layout.h"
#include "scene/containers/current_view.h"
#include "scene/input/client_to_view.h"
#include "scene/sprites/sprite_drawing.h"
#include "screen_items/checkbox_value.h"
#include "script/global_handler_list.h"
#include "tests/support/headless_app.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

void layoutClient(int width, int height)
{
    windowSettings().clientWidth = width;
    windowSettings().clientHeight = height;
    App::layoutView();
}

struct LetterboxCase {
    int width, height;
    LetterboxRect expected;
};

TEST(AppView, LetterboxFitsTheFourByThreeView)
{
    // At 1280 x 720 the height is the limit: 720 * 4 / 3 = 960 wide, which leaves (1280 - 960) / 2
    // = 160 on each side, so the view runs from 160 to 1120. At 800 x 800 the width is the limit:
    // 600 high, with 100 above and below. Right minus left is the exact width, so the right and
    // bottom edges are exclusive.
    const LetterboxCase cases[] = {
        {1280, 720, {160, 1120, 0, 720}},
        {800, 800, {0, 800, 100, 700}},
        {800, 600, {0, 800, 0, 600}},
        {1024, 600, {112, 912, 0, 600}},
    };
    for (const auto& c : cases) {
        layoutClient(c.width, c.height);
        const LetterboxRect& box = App::letterbox();
        EXPECT_EQ(box.left, c.expected.left) << c.width << "x" << c.height;
        EXPECT_EQ(box.right, c.expected.right) << c.width << "x" << c.height;
        EXPECT_EQ(box.top, c.expected.top) << c.width << "x" << c.height;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.width << "x" << c.height;
    }
}

TEST(AppView, DegenerateAspectNeverFails)
{
    struct Case {
        float aspectWidth, aspectHeight;
        LetterboxRect expected;
    };
    // Aspects of any sign and size, as the configuration may give them: the
    // view may be empty, but it lies inside the client area.
    const Case cases[] = {
        {4.0f, 0.0f, {0, 800, 300, 300}},
        {0.0f, 0.0f, {400, 400, 0, 600}},
        {-1.0f, 0.0f, {400, 400, 0, 600}},
        {-4.0f, 3.0f, {400, 400, 0, 600}},
        {4.0f, -3.0f, {400, 400, 0, 600}},
        {1e30f, 1e-30f, {0, 800, 300, 300}},
    };
    // 4:0 keeps the full width and no height, so top and bottom meet in the middle at 300. 0:0 and
    // the negative aspects lose the width instead and meet at 400. The quotient of 1e30 and 1e-30
    // is too large for a float, and must still give the same box as 4:0.
    for (const Case& c : cases) {
        appState().aspectWidth = c.aspectWidth;
        appState().aspectHeight = c.aspectHeight;
        layoutClient(800, 600);
        const LetterboxRect& box = App::letterbox();
        EXPECT_EQ(box.left, c.expected.left) << c.aspectWidth << ":" << c.aspectHeight;
        EXPECT_EQ(box.right, c.expected.right) << c.aspectWidth << ":" << c.aspectHeight;
        EXPECT_EQ(box.top, c.expected.top) << c.aspectWidth << ":" << c.aspectHeight;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.aspectWidth << ":" << c.aspectHeight;
    }
}

TEST(AppView, OrientationListsFireOncePerCrossing)
{
    int landscape = 0;
    int portrait = 0;
    setLandscapeActions(true, test::countingList(&landscape));
    setPortraitActions(true, test::countingList(&portrait));

    layoutClient(1000, 700);
    EXPECT_EQ(landscape + portrait, 0) << "the first layout of a wide window fires nothing";
    layoutClient(700, 1000);
    // Still portrait, so this second layout must not fire the list again.
    layoutClient(690, 1000);
    EXPECT_EQ(portrait, 1);
    for (int width : {800, 900, 1000, 1100, 1240})
        layoutClient(width, 1000); // between 4/5 and 5/4 (inclusive)
    EXPECT_EQ(portrait + landscape, 1);
    // 1000 / 700 is about 1.43, beyond 5/4, so this layout crosses to landscape; the next one
    // stays there and adds nothing.
    layoutClient(1000, 700);
    layoutClient(1200, 700);
    EXPECT_EQ(landscape, 1);
    EXPECT_EQ(portrait, 1);
}

struct ClientPointCase {
    int orientation;
    IntPoint expected;
};

TEST(AppView, ClientPointsMapByOrientation)
{
    layoutClient(800, 600);
    // For the point (x, y) = (10, 20) in 800 x 600, right gives (y, 800 - x), down gives (800 - x,
    // 600 - y) and left gives (600 - y, x). The value 3 is none of the four orientations and maps
    // to the origin.
    const ClientPointCase cases[] = {
        {kOrientationUp, {10, 20}},
        {kOrientationRight, {20, 790}},
        {kOrientationDown, {790, 580}},
        {kOrientationLeft, {580, 10}},
        {3, {0, 0}},
    };
    for (const auto& c : cases) {
        viewLayout().orientation = c.orientation;
        EXPECT_EQ(App::clientToView(10, 20), c.expected) << "orientation " << c.orientation;
    }
    // Upright again, so that only the letterbox offset is left to see: the view starts at client x
    // 160, which becomes 0.
    viewLayout().orientation = kOrientationUp;
    layoutClient(1280, 720);
    EXPECT_EQ(App::clientToView(160, 5), (IntPoint{0, 5})) << "relative to the letterbox";
}

// A fillRect quad: the record's width and height come out as the negated
// diagonal of the world matrix, its centre as the translation.
struct QuadRect {
    float width, height, centerX, centerY;
};

QuadRect quadRect(const test::RecordingRenderer::Quad& quad)
{
    return {-quad.world.m[0][0], -quad.world.m[1][1], quad.world.m[3][0], quad.world.m[3][1]};
}

// Both edges belong to the rectangle, hence the + 1: from -170 to 0 is 171 wide. The centre is
// halved in integers before the conversion, so an odd sum loses its half.
QuadRect fillRectQuad(int left, int right, int top, int bottom)
{
    return {static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1),
            static_cast<float>((left + right) / 2), static_cast<float>((top + bottom) / 2)};
}

void expectQuad(const test::RecordingRenderer::Quad& quad, const QuadRect& expected, std::uint32_t color)
{
    QuadRect actual = quadRect(quad);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
    EXPECT_FLOAT_EQ(actual.centerX, expected.centerX);
    EXPECT_FLOAT_EQ(actual.centerY, expected.centerY);
    EXPECT_EQ(quad.color, color) << "untinted: drawn in its own colour";
}

// With nothing on the layer stack the paint draws the black backdrop of the
// empty scene (in a view of 100 x 100), then the bars.
void expectBackdrop(const test::RecordingRenderer::Quad& quad)
{
    // The edges lie one unit outside that view on every side, giving a quad of 103 x 103 centred
    // on (50, 50).
    expectQuad(quad, fillRectQuad(-1, 101, -1, 101), 0xFF000000);
}

TEST(AppView, PaintDrawsTheLetterboxBars)
{
    test::RecordingRenderer renderer;
    layoutClient(1280, 720);
    App::paint();
    ASSERT_EQ(renderer.quads.size(), 3u);
    expectBackdrop(renderer.quads[0]);
    // Bars are placed relative to the view, whose left edge is 0. The client area then spans -160
    // to 1120, and the bars overshoot it: by 10 on the left, top and bottom, and by 20 on the
    // right.
    expectQuad(renderer.quads[1], fillRectQuad(-170, 0, -10, 730), 0xFF000000);
    expectQuad(renderer.quads[2], fillRectQuad(960, 1140, -10, 730), 0xFF000000);
    EXPECT_EQ(renderer.quads[1].blendMode, 3) << "opaque";
    EXPECT_EQ(renderer.quads[1].textureMode, 3) << "untextured";
    EXPECT_EQ(App::logicalWidth(), 960);

    // The recorder keeps adding to its list, so it is emptied before each further paint to make
    // the indexes start at 0 again.
    renderer.quads.clear();
    layoutClient(800, 800);
    App::paint();
    ASSERT_EQ(renderer.quads.size(), 3u);
    expectQuad(renderer.quads[1], fillRectQuad(-10, 810, -110, 0), 0xFF000000);
    expectQuad(renderer.quads[2], fillRectQuad(-10, 810, 600, 720), 0xFF000000);

    renderer.quads.clear();
    layoutClient(800, 600);
    App::paint();
    ASSERT_EQ(renderer.quads.size(), 1u) << "no bars";
    expectBackdrop(renderer.quads[0]);
}

TEST(AppView, LostFocusTintCoversTheViewWhileInactive)
{
    test::RecordingRenderer renderer;
    layoutClient(800, 600);
    // The application has not been given the focus yet in this test, so the first paint already
    // counts as inactive.
    appState().lostFocusTint = 0x80102030;
    App::paint();
    ASSERT_EQ(renderer.quads.size(), 2u);
    expectQuad(renderer.quads[1], fillRectQuad(-10, 810, -10, 610), 0x80102030);
    EXPECT_EQ(renderer.quads[1].blendMode, 1) << "blended";

    renderer.quads.clear();
    App::setAppFocus(true);
    App::paint();
    EXPECT_EQ(renderer.quads.size(), 1u) << "the backdrop alone";
}

TEST(AppView, CurrentViewIsStoredUnrotatedAndProjectedRotated)
{
    test::RecordingRenderer renderer;
    layoutClient(800, 600);
    viewLayout().orientation = kOrientationRight;
    ContainerView view{800, 600, 400, 300, 0, -1};
    App::setCurrentView(view, 800, 600);
    EXPECT_FLOAT_EQ(App::currentView().upY, -1.0f);
    // The projection is only visible through something drawn, so one quad is drawn to carry it
    // into the recorder.
    fillRect({0, 9, 0, 9}, 0xFFFFFFFF);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The up vector (0, -1) turned to (1, 0): the projection's first row is (0, -2 / width).
    EXPECT_FLOAT_EQ(renderer.quads[0].projection.m[0][0], 0.0f);
    EXPECT_FLOAT_EQ(renderer.quads[0].projection.m[0][1], -2.0f / 800.0f);
}

TEST(AppView, FullScreenWithoutAWindowIsRememberedAndAnnounced)
{
    unsigned id = registerCheckboxValue("fullscreen", [] { return false; }, [](bool) {});
    std::vector<unsigned> announced;
    Event<EventUpdateCheckboxArgListType>::connect(
        [&](const EventUpdateCheckboxArgListType& args) { announced.push_back(args.id); });
    // The event is expected by the time this call returns, as no frame is run here.
    App::setFullscreen(true);
    EXPECT_TRUE(windowSettings().startFullScreen);
    EXPECT_EQ(announced, std::vector<unsigned>{id});
}

TEST(AppView, WindowedSizeEventBeforeTheWindowSetsTheConfiguredSize)
{
    test::HeadlessApp app;
    app.boot();
    postEvent<EventSetWindowedSizeArgListType>(1024, 768);
    // The size is read only after a frame, which gives the posted event its chance to be
    // delivered.
    app.frame();
    EXPECT_EQ(windowSettings().clientWidth, 1024);
    EXPECT_EQ(windowSettings().clientHeight, 768);
}

} // namespace
} // namespace kesto
