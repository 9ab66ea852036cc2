// The flight model: turns, rates, movement, collisions, landings and the
// label of a plane.

#include "scene/sprites/string_sprite.h"
#include "tests/screen_items/plane_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kesto {
namespace {

using screenItems::planeGame;
using screenItems::turnToward;

// Tests the flight of single planes by setting their fields, advancing the clock and calling fly()
// directly, so only the plane under test moves, for exactly the time given. What follows is read
// from the plane, from its sprites after updateLabel(), or from events: collisions are counted as
// they are fired, while landings reach the manager's count only after dispatch(). parked() holds
// speed and altitude still for the tests where only position matters. The turning rule is tested
// apart, as a plain function without a scene.
class PlaneFlightTest : public test::PlaneScene {
protected:
    // A plane standing still at the point at that altitude.
    Airplane* parked(PlaneManager* game, float x, float y, float altitude)
    {
        Airplane* plane = spawnAt(game, x, y, "0");
        if (plane) {
            // Current and target values are set together; with a target left from the spawn, fly()
            // would start to change speed or altitude toward it.
            plane->speed = plane->targetSpeed = 0.0f;
            plane->altitude = plane->targetAltitude = altitude;
        }
        return plane;
    }
};

TEST(PlaneTurns, TheShorterWayRoundAndSnapsNearTheTarget)
{
    struct Case {
        float heading;
        float target;
        float step;
        float result;
    };
    // The result stays within a full circle: from 358 toward 20 the way up is 22 degrees, and a
    // step of 5 gives 363, which wraps to 3.
    const Case cases[] = {
        {350.0f, 10.0f, 5.0f, 355.0f},  // up through 360
        {358.0f, 20.0f, 5.0f, 3.0f},    // across 360
        {10.0f, 350.0f, 5.0f, 5.0f},    // down through 0
        {0.0f, 200.0f, 5.0f, 355.0f},   // more than half a turn up is down
        {200.0f, 0.0f, 5.0f, 205.0f},   // and more than half a turn down is up
        {90.0f, 180.0f, 5.0f, 95.0f},   // the target larger
        {180.0f, 90.0f, 5.0f, 175.0f},  // the target smaller
        {100.0f, 108.0f, 1.0f, 108.0f}, // under 10 degrees snaps
        {100.0f, 92.0f, 1.0f, 92.0f},
        {100.0f, 130.0f, 50.0f, 130.0f}, // a wide step stops at the target
        {350.0f, 20.0f, 90.0f, 20.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(turnToward(c.heading, c.target, c.step), c.result) << c.heading << " to " << c.target;
}

TEST_F(PlaneFlightTest, RunSpeedMultipliesEveryRateAndTheMovement)
{
    PlaneManager* game = manager("start_planes=\"0\"");
    struct Change {
        float speed;
        float altitude;
        float heading;
        float moved;
    };
    // Flies one new plane for two separate seconds: the first measures the rates of speed,
    // altitude and heading, the second the distance covered. The results are differences, so two
    // run speeds can be compared directly.
    auto changeAt = [&](float runSpeed, float x) {
        Airplane* plane = spawnAt(game, x, 300.0f, "0");
        Change change{};
        if (!plane)
            return change;
        // The targets are far enough away that none is reached within the second, even at double
        // speed. A plane that arrived early would show a smaller change than its rate.
        plane->speed = 200.0f;
        plane->targetSpeed = 400.0f;
        plane->altitude = 20.0f;
        plane->targetAltitude = 30.0f;
        plane->targetHeading = 90.0f;
        // The run speed belongs to the shared game state and not to the plane, so it is set anew
        // on every call.
        planeGame().runSpeed = runSpeed;
        advance(1000);
        plane->fly();
        change.speed = plane->speed - 200.0f;
        change.altitude = plane->altitude - 20.0f;
        change.heading = plane->heading;
        // Movement alone: the speed at its target and the heading kept.
        plane->targetSpeed = plane->speed = 3600.0f;
        // Heading 180 flies down the screen, where y grows, so the distance comes out positive.
        plane->targetHeading = plane->heading = 180.0f;
        float y = plane->y;
        advance(1000);
        plane->fly();
        change.moved = plane->y - y;
        return change;
    };
    // The two planes are 600 pixels apart, well beyond the 30 at which planes collide.
    Change single = changeAt(1.0f, 100.0f);
    Change twice = changeAt(2.0f, 700.0f);
    EXPECT_FLOAT_EQ(single.speed, 10.0f);
    // Climbing 1.2 altitude units a minute is 0.02 in one second. The tolerance is needed because
    // the difference is taken from floats near 20.
    EXPECT_NEAR(single.altitude, 1.2f / 60.0f, 1e-6f);
    EXPECT_FLOAT_EQ(single.heading, 3.0f);
    // 3600 units an hour is one unit a second, and the default field radius makes one unit 5
    // pixels.
    EXPECT_NEAR(single.moved, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(twice.speed, 2.0f * single.speed);
    EXPECT_NEAR(twice.altitude, 2.0f * single.altitude, 1e-6f);
    EXPECT_FLOAT_EQ(twice.heading, 2.0f * single.heading);
    EXPECT_NEAR(twice.moved, 2.0f * single.moved, 1e-4f);
}

TEST_F(PlaneFlightTest, TheFieldRadiusScalesTheMovement)
{
    struct Case {
        const char* radius;
        float perSecond;
    };
    // 360 units an hour on a 600 pixel high field; a radius that cannot be
    // divided by keeps the default.
    const Case cases[] = {{"60", 0.5f}, {"120", 0.25f}, {"0", 0.5f}, {"-5", 0.5f}};
    for (const Case& c : cases) {
        PlaneManager* game = manager(std::string("start_planes=\"0\" field_radius=\"") + c.radius + "\"");
        Airplane* plane = spawnAt(game, 400.0f, 100.0f, "90");
        ASSERT_NE(plane, nullptr);
        // An assertion rather than an expectation, as the distances below hold only at this speed.
        ASSERT_EQ(plane->speed, 360.0f) << "the cruise speed, 0.8 of the most";
        advance(2000);
        plane->fly();
        // Two seconds were flown, hence the factor 2. Heading 90 moves the plane right only, so y
        // must stay.
        EXPECT_NEAR(plane->x - 400.0f, 2.0f * c.perSecond, 1e-4f) << c.radius;
        EXPECT_NEAR(plane->y, 100.0f, 1e-4f) << c.radius;
    }
}

TEST_F(PlaneFlightTest, PlanesCollideWithin30PixelsAndOneAltitudeUnit)
{
    struct Case {
        float other;
        float apart;
        bool collide;
    };
    // Both limits are inclusive: 30 pixels and one altitude unit still collide, while 31 pixels or
    // 1.5 units do not. The third case has the other plane below instead of above.
    const Case cases[] = {{11.0f, 30.0f, true}, {11.5f, 30.0f, false}, {9.0f, 10.0f, true}, {10.0f, 31.0f, false}};
    // Each case uses its own row, 100 pixels below the last, out of collision reach of the planes
    // before it.
    float y = 50.0f;
    for (const Case& c : cases) {
        PlaneManager* game = manager("start_planes=\"0\"");
        Airplane* first = parked(game, 100.0f, y, 10.0f);
        Airplane* second = parked(game, 100.0f + c.apart, y, c.other);
        ASSERT_TRUE(first && second);
        y += 100.0f;
        test::CollisionCount collisions;
        advance(16);
        // Only the first plane flies, so the check is made from its side. The count is compared
        // with zero, because how often one collision is reported does not matter here.
        first->fly();
        EXPECT_EQ(collisions.count != 0, c.collide) << c.other << " at " << c.apart;
        // Selected, the plane shows its other sprite and still collides;
        // with neither shown it has landed.
        second->planeSprite->setVisible(false);
        second->selectedSprite->setVisible(true);
        collisions.count = 0;
        advance(16);
        first->fly();
        EXPECT_EQ(collisions.count != 0, c.collide) << "selected";
        second->selectedSprite->setVisible(false);
        collisions.count = 0;
        advance(16);
        first->fly();
        EXPECT_EQ(collisions.count, 0) << "a hidden plane does not collide";
    }
}

TEST_F(PlaneFlightTest, WithoutSimpleLandingThePlaneMustBeLowAndSlow)
{
    struct Case {
        float altitude;
        float speed;
        bool lands;
        bool selected;
    };
    // The lowest altitude is 15 and the approach speed 140.7.
    const Case cases[] = {{16.5f, 100.0f, false, false},
                          {15.5f, 150.0f, false, false},
                          {15.5f, 140.0f, true, false},
                          {16.0f, 140.7f, true, false},
                          {16.0f, 140.7f, true, true}};
    PlaneManager* game = manager("start_planes=\"0\"");
    for (const Case& c : cases) {
        Airplane* plane = parked(game, 400.0f, 300.0f, c.altitude);
        ASSERT_NE(plane, nullptr);
        // The target is set as well, so that the plane still has exactly this speed when fly()
        // checks it, even at the limit of 140.7.
        plane->speed = plane->targetSpeed = c.speed;
        if (c.selected)
            fireEvent<EventPlaneSpriteSelectedArgListType>(plane->planeSprite);
        // One manager serves all cases and its count keeps growing, so each case compares with the
        // count before it.
        std::uint32_t before = game->landed;
        advance(16);
        plane->fly();
        dispatch();
        EXPECT_EQ(game->landed - before, c.lands ? 1u : 0u) << c.altitude << " at " << c.speed;
        // Takes a plane that was refused off the field, so that it does not stand in the way of
        // the next one at the same point. Calling this directly adds nothing to the landing count.
        plane->land();
    }
}

TEST_F(PlaneFlightTest, TheLabelShowsTheApproachWithinTheRunwaysWidth)
{
    PlaneManager* game = manager("start_planes=\"0\"");
    struct Case {
        float x;
        bool approach;
    };
    // The runway is 100 wide at 400: it lands within 50, approaches within 100.
    const Case cases[] = {{410.0f, true}, {470.0f, true}, {520.0f, false}};
    for (const Case& c : cases) {
        Airplane* plane = parked(game, c.x, 300.0f, 16.5f);
        ASSERT_NE(plane, nullptr);
        advance(16);
        plane->fly();
        plane->updateLabel();
        EXPECT_EQ(plane->onApproach, c.approach) << c.x;
        auto* label = static_cast<StringSprite*>(plane->labelSprite.get());
        // The second line holds the altitude without its fraction, 16 for 16.5, then 3 on approach
        // or 0 off it, then the speed, 0 for a parked plane.
        EXPECT_EQ(label->suffix, plane->callsign + (c.approach ? u"\n16 3 0\nISP B737" : u"\n16 0 0\nISP B737"));
        EXPECT_TRUE(label->suffixKey.empty());
        plane->land();
    }
    EXPECT_EQ(game->landed, 0u);
}

TEST_F(PlaneFlightTest, ScaleFollowsTheAltitudeAndTheQuadrantPlacesTheLabel)
{
    PlaneManager* game = manager("start_planes=\"0\"");
    Airplane* plane = parked(game, 400.0f, 300.0f, 15.0f);
    ASSERT_NE(plane, nullptr);
    struct Height {
        float altitude;
        float scale;
    };
    // The scale is the altitude divided by 30: 22.5 gives 0.75. The last height leaves the scale
    // at 1 for the label placement below.
    for (const Height& h : {Height{15.0f, 0.5f}, Height{22.5f, 0.75f}, Height{30.0f, 1.0f}}) {
        plane->altitude = h.altitude;
        plane->updateLabel();
        EXPECT_FLOAT_EQ(plane->planeSprite->scale, h.scale) << h.altitude;
        EXPECT_FLOAT_EQ(plane->selectedSprite->scale, h.scale) << h.altitude;
    }

    plane->planeSprite->location = KestoPoint{200.0f, 100.0f};
    plane->planeSprite->bounds = IntRect{-10, 10, -5, 5};
    plane->labelSprite->bounds = IntRect{-30, 30, -10, 10};
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Quadrant {
        int quadrant;
        float x;
        float y;
        float leader;
    };
    // Half the widths 60 and 20 and half the heights 20 and 10 apart.
    const Quadrant quadrants[] = {{0, 240.0f, 115.0f, kPi / 4.0f},        {1, 160.0f, 115.0f, 3.0f * kPi / 4.0f},
                                  {2, 160.0f, 85.0f, 5.0f * kPi / 4.0f},  {3, 240.0f, 85.0f, 7.0f * kPi / 4.0f},
                                  {-1, 240.0f, 85.0f, 7.0f * kPi / 4.0f}, {9, 240.0f, 85.0f, 7.0f * kPi / 4.0f}};
    for (const Quadrant& q : quadrants) {
        plane->quadrant = q.quadrant;
        plane->updateLabel();
        EXPECT_FLOAT_EQ(plane->labelSprite->location.x, q.x) << q.quadrant;
        EXPECT_FLOAT_EQ(plane->labelSprite->location.y, q.y) << q.quadrant;
        EXPECT_FLOAT_EQ(plane->leaderSprite->angle, q.leader) << q.quadrant;
    }
}

TEST_F(PlaneFlightTest, ClonesJoinTheLayerInDrawOrder)
{
    PlaneManager* game = manager("start_planes=\"0\"");
    // Taken before the spawn, so this index is the marker that spawnAt adds and the clones follow
    // from one above it.
    std::size_t before = room->sprites.size();
    Airplane* plane = spawnAt(game, 10.0f, 20.0f, "45");
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(room->sprites.size(), before + 5) << "the marker and four clones";
    EXPECT_EQ(room->sprites[before + 1], plane->leaderSprite.get());
    EXPECT_EQ(room->sprites[before + 2], plane->selectedSprite.get());
    EXPECT_EQ(room->sprites[before + 3], plane->planeSprite);
    EXPECT_EQ(room->sprites[before + 4], plane->labelSprite.get());
    EXPECT_FALSE(plane->labelSprite->enabled);
    EXPECT_EQ(plane->labelSprite->clickMode, 5);
    EXPECT_EQ(plane->selectedSprite->cursorModeFilter, "fake");
    EXPECT_FALSE(plane->selectedSprite->visible);
    EXPECT_FLOAT_EQ(plane->planeSprite->angle, std::numbers::pi_v<float> / 4.0f);
    EXPECT_EQ(plane->planeSprite->location.x, 10.0f);
    // The starting altitude is drawn at random, so only its range can be checked: 15 is possible,
    // 30 is not.
    EXPECT_GE(plane->altitude, 15.0f);
    EXPECT_LT(plane->altitude, 30.0f);
}

} // namespace
} // namespace kesto
