// The filters that work at drawing time: "positional_scale", "in_layer",
// "fixed_width" and "snap_to_angle".

#include "core/angles.h"
#include "scene/containers/current_view.h"
#include "scene/filters/filter.h"
#include "script/context.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

using test::ParsedDocument;
using test::TestSprite;

constexpr float kDegree = kPi / 180.0f;

// Sprites drawn in a view of 800 x 600 units.
class DrawingFiltersTest : public ::testing::Test {
protected:
    DrawingFiltersTest()
    {
        registerFilters();
        App::setCurrentView(ContainerView{800, 600, 400, 300, 0, -1}, 800, 600);
    }

    void attach(const std::string& keyword, const std::string& element)
    {
        ParsedDocument document(element);
        ASSERT_NE(attachFilter(&sprite, keyword, document.get(), Context{}, keyword), nullptr);
    }

    TestSprite sprite{"sprite"};
};

TEST_F(DrawingFiltersTest, PositionalScaleBlendsTheScalesOfTheEdges)
{
    attach("positional_scale", "<f left=\"0.5\" right=\"1.5\"/>");
    struct Case {
        float x, y, scale;
    };
    const Case cases[] = {{0, 0, 0.5f}, {800, 600, 1.5f}, {400, 100, 1.0f}, {200, 300, 0.75f}, {1600, 0, 1.5f}};
    for (const Case& c : cases) {
        sprite.location = {c.x, c.y};
        sprite.runPreDrawHooks(true);
        EXPECT_FLOAT_EQ(sprite.scale, c.scale) << c.x;
    }

    sprite.scale = 3.0f;
    sprite.runPreDrawHooks(false);
    EXPECT_FLOAT_EQ(sprite.scale, 3.0f) << "a record built for elsewhere is left alone";

    App::setCurrentView(ContainerView{0, 0, 0, 0, 0, -1}, 0, 0);
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.scale, 3.0f) << "a view without extent scales nothing";
}

TEST_F(DrawingFiltersTest, PositionalScaleStopsAtItsLimits)
{
    attach("positional_scale", "<f left=\"0.5\" right=\"1.5\" max=\"1.2\"/>");
    sprite.location = {800, 0};
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.scale, 1.2f);
    sprite.detachNamed("positional_scale");

    attach("positional_scale", "<f top=\"2\" bottom=\"4\" min=\"3\"/>");
    sprite.location = {0, 0};
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.scale, 3.0f);
    sprite.location = {0, 600};
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.scale, 4.0f) << "max defaults to the largest edge";
}

TEST_F(DrawingFiltersTest, InLayerMovesScaledBoundsBackIntoTheView)
{
    attach("in_layer", "<f/>");
    sprite.bounds = {-10, 10, -20, 20};
    struct Case {
        KestoPoint at;
        float scale;
        KestoPoint moved;
    };
    const Case cases[] = {
        {{800, 300}, 1, {790, 300}},
        {{5, 5}, 1, {10, 20}},
        {{400, 590}, 1, {400, 580}},
        {{400, 300}, 1, {400, 300}},
        {{795, 300}, 2, {780, 300}},
        {{400, 579}, 1, {400, 579}},
    };
    for (const Case& c : cases) {
        sprite.location = c.at;
        sprite.scale = c.scale;
        sprite.runPreDrawHooks(true);
        EXPECT_FLOAT_EQ(sprite.location.x, c.moved.x) << c.at.x << ", " << c.at.y;
        EXPECT_FLOAT_EQ(sprite.location.y, c.moved.y) << c.at.x << ", " << c.at.y;
    }

    sprite.location = {900, -50};
    sprite.runPreDrawHooks(false);
    EXPECT_FLOAT_EQ(sprite.location.x, 900.0f) << "a record built for elsewhere is left alone";
}

TEST_F(DrawingFiltersTest, FixedWidthKeepsTheWidthOfScaleOneAndTheSignOfTheAspect)
{
    attach("fixed_width", "<f/>");
    sprite.scale = 2.0f;
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.aspect, 0.5f);
    sprite.runPreDrawHooks(false);
    EXPECT_FLOAT_EQ(sprite.aspect, 0.5f) << "also for records built for elsewhere, and stable";
    sprite.aspect = -3.0f;
    sprite.scale = 4.0f;
    sprite.runPreDrawHooks(true);
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.aspect, -0.25f) << "a mirrored sprite stays mirrored";
    sprite.scale = 0.0f;
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.aspect, -0.25f) << "nothing to keep at scale 0";
}

TEST_F(DrawingFiltersTest, SnapToAngleTurnsToTheNearestAllowedAngle)
{
    attach("snap_to_angle", "<f angle=\"90\"><a degrees=\"0\"/><a degrees=\"180\"/><a degrees=\"90\"/></f>");
    struct Case {
        float degrees, snapped;
    };
    const Case cases[] = {{100, 90}, {170, 180}, {30, 0}, {-30, 0}, {45, 0}, {135, 90}, {350, 0}, {200, 180}, {275, 0}};
    for (const Case& c : cases) {
        sprite.angle = c.degrees * kDegree;
        sprite.runPreDrawHooks(false);
        EXPECT_NEAR(sprite.angle, c.snapped * kDegree, 1e-5f) << c.degrees << ": on a tie the smallest stays";
    }
}

TEST_F(DrawingFiltersTest, SnapToAngleWithoutAllowedAnglesStandsUpright)
{
    attach("snap_to_angle", "<f/>");
    sprite.angle = 2.0f;
    sprite.runPreDrawHooks(true);
    EXPECT_FLOAT_EQ(sprite.angle, 0.0f);
}

} // namespace
} // namespace kesto
