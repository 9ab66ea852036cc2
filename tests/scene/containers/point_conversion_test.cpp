// Points between containers' view spaces and the pixels of the letterboxed
// display area, in floats and integers, and between two containers.

#include "app/app.h"
#include "app/window.h"
#include "core/view_layout.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class PointConversionTest : public test::SceneTest {
protected:
    PointConversionTest()
    {
        // A wide window: the 800 x 600 display area lies between bars of 100.
        windowSettings().clientWidth = 1000;
        windowSettings().clientHeight = 600;
        App::layoutView();
        room = push("room");
        room->setBackground(nullptr, 200, 150);
        room->view.centerX = 150;
        room->view.centerY = 100;
    }

    SpriteContainer* room;
};

TEST_F(PointConversionTest, FloatPointsMapThroughTheViewsVisibleArea)
{
    ASSERT_EQ(App::letterbox().left, 100);
    struct Case {
        KestoPoint view, screen;
    };
    // The view shows 50..250 x 25..175 on 800 x 600 pixels.
    const Case cases[] = {
        {{50, 25}, {0, 0}},
        {{250, 175}, {800, 600}},
        {{100, 50}, {200, 100}},
        {{40.5f, 25.25f}, {-38, 1}},
    };
    for (const Case& c : cases) {
        KestoPoint screen = room->toScreen(c.view);
        EXPECT_FLOAT_EQ(screen.x, c.screen.x);
        EXPECT_FLOAT_EQ(screen.y, c.screen.y);
        KestoPoint back = room->fromScreen(c.screen);
        EXPECT_FLOAT_EQ(back.x, c.view.x);
        EXPECT_FLOAT_EQ(back.y, c.view.y);
    }
}

TEST_F(PointConversionTest, IntegerPointsUseTheTruncatedViewStartAndSize)
{
    EXPECT_EQ(room->toScreenPoint({100, 50}), (IntPoint{200, 100}));
    EXPECT_EQ(room->fromScreenPoint({201, 101}), (IntPoint{100, 50})) << "quotients truncate";
    // start 50.3 and size 200.9 count as 50 and 200.
    room->view.width = 200.9f;
    room->view.centerX = 150.75f;
    EXPECT_EQ(room->fromScreenPoint({400, 0}).x, 150);
    EXPECT_FLOAT_EQ(room->fromScreen({400, 0}).x, 150.75f);
    IntPoint point{800, 600};
    room->fromScreenPointInPlace(point);
    EXPECT_EQ(point, (IntPoint{250, 175}));
}

TEST_F(PointConversionTest, AViewOrDisplayWithoutExtentLeavesPointsAsTheyAre)
{
    room->view.width = 0;
    EXPECT_FLOAT_EQ(room->toScreen({7, 50}).x, 7.0f);
    EXPECT_EQ(room->toScreenPoint({7, 50}).x, 7);
    windowSettings().clientWidth = 0;
    App::layoutView();
    EXPECT_FLOAT_EQ(room->fromScreen({7, 50}).x, 7.0f);
    EXPECT_EQ(room->fromScreenPoint({7, 50}).x, 7);
}

TEST_F(PointConversionTest, PointsAndRectanglesBetweenContainers)
{
    SpriteContainer* hud = push("hud");
    hud->setBackground(nullptr, 400, 300);
    KestoPoint moved = convertPoint(room, {100, 50}, hud);
    EXPECT_FLOAT_EQ(moved.x, 100.0f) << "the room's (100, 50) is at pixel (200, 100), the hud's (100, 50)";
    EXPECT_FLOAT_EQ(moved.y, 50.0f);
    moved = convertPoint(room, {250, 175}, hud);
    EXPECT_FLOAT_EQ(moved.x, 400.0f);
    EXPECT_FLOAT_EQ(moved.y, 300.0f);
    KestoPoint same{3, 4};
    convertPointInPlace(room, same, room);
    EXPECT_FLOAT_EQ(same.x, 3.0f);
    convertPointInPlace(room, same, nullptr);
    EXPECT_FLOAT_EQ(same.y, 4.0f);

    IntRect pixels = convertRect(room, {50, 250, 25, 100});
    EXPECT_EQ(pixels.left, 0);
    EXPECT_EQ(pixels.right, 800);
    EXPECT_EQ(pixels.top, 0);
    EXPECT_EQ(pixels.bottom, 300);

    EXPECT_EQ(convertRect(room, {50, 250, 25, 100}, hud), (IntRect{0, 400, 0, 150}))
        << "into the hud's space through the same pixels";
    EXPECT_EQ(convertRect(room, {50, 250, 25, 100}, room), (IntRect{50, 250, 25, 100}));
    EXPECT_EQ(convertRect(room, {50, 250, 25, 100}, nullptr), (IntRect{50, 250, 25, 100}));

    FloatRect area = floatRectToScreen(room, {40.5f, 250, 25.25f, 100});
    EXPECT_FLOAT_EQ(area.left, -38.0f) << "float corners keep their fractions";
    EXPECT_FLOAT_EQ(area.right, 800.0f);
    EXPECT_FLOAT_EQ(area.top, 1.0f);
    EXPECT_FLOAT_EQ(area.bottom, 300.0f);
}

TEST(FloatRectangles, PointsAreClampedXFirstThenY)
{
    struct Case {
        KestoPoint point, clamped;
    };
    const FloatRect area{10, 20, 30, 40};
    const Case cases[] = {
        {{15, 35}, {15, 35}},
        {{5, 50}, {10, 40}},
        {{25.5f, 29.5f}, {20, 30}},
        {{10, 40}, {10, 40}},
    };
    for (const Case& c : cases) {
        KestoPoint point = c.point;
        clampPointToFloatRect(point, area);
        EXPECT_FLOAT_EQ(point.x, c.clamped.x);
        EXPECT_FLOAT_EQ(point.y, c.clamped.y);
    }
    KestoPoint point{0, 0};
    clampPointToFloatRect(point, FloatRect{20, 10, 40, 30});
    EXPECT_FLOAT_EQ(point.x, 10.0f) << "swapped sides: the right side is applied last";
    EXPECT_FLOAT_EQ(point.y, 30.0f);
}

} // namespace
} // namespace kesto
