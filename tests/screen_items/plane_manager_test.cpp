// The plane manager: start and timed spawns, where planes enter, the
// random headings, the radar sweep, trails, landings, the completion and
// the crash.

#include "core/random_stream.h"
#include "state/high_scores_section.h"
#include "state/plane_set.h"
#include "tests/screen_items/plane_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kesto {
namespace {

using screenItems::planeCrashStatusText;
using screenItems::planeGame;

// Tests the manager through the ways the game uses it: spawn actions, frames that advance the
// clock, and events. Spawns, landings and completion go through deferred events, so tests call
// dispatch() before looking at the planes, the marks or the scores. The crash differs, as it is
// handled while the collision event is fired. Some tests set counts, headings or altitudes
// directly on the manager or its planes, to reach a state without flying there.
class PlaneManagerTest : public test::PlaneScene {};

TEST_F(PlaneManagerTest, StartPlanesStopAtMaxPlanesAndTimedSpawnsAtTheTotal)
{
    PlaneManager* game = manager("start_planes=\"3\" max_planes=\"2\"");
    EXPECT_TRUE(game->planes.empty()) << "start planes arrive with the deferred events";
    dispatch();
    EXPECT_EQ(game->planes.size(), 2u);

    // Without a spawn rate nothing more comes by itself; the action still spawns.
    for (int i = 0; i < 20; ++i) {
        frame(game, 1000);
        dispatch();
    }
    EXPECT_EQ(game->planes.size(), 2u);
    runActions("<spawn_plane/>", Context{room});
    dispatch();
    EXPECT_EQ(game->planes.size(), 3u);
}

TEST_F(PlaneManagerTest, TimedSpawningStopsWhenFlyingAndLandedPlanesReachTheTotal)
{
    // max_planes is set well above the total of 3, so that the total is what stops the spawning
    // here.
    PlaneManager* game = manager("start_planes=\"1\" spawn_rate=\"1\" max_planes=\"10\"");
    runActions("<set_total_planes amount=\"3\"/>", Context{room});
    dispatch();
    ASSERT_EQ(game->planes.size(), 1u);
    // Counts a landing without flying one: of the total of 3, one is now used up and only two
    // planes may be in the air.
    game->landed = 1;
    // Six seconds give the timer more chances to spawn than the one plane that is still allowed.
    for (int i = 0; i < 10; ++i) {
        frame(game, 600);
        dispatch();
    }
    EXPECT_EQ(game->planes.size(), 2u) << "one landed and two flying make the total";
}

TEST_F(PlaneManagerTest, PlanesWithoutSpawnPointEnterOppositeTheirHeading)
{
    // A plane enters where the line through the centre, followed back against its heading, meets
    // the edge of the 800 by 600 field. Heading 45 goes back 300 left and 300 down to 100, 600.
    // Heading 80 reaches the left edge after 400 pixels, 400 times the tangent of 10 degrees, or
    // 70.53, below the centre.
    struct Case {
        const char* heading;
        float x;
        float y;
    };
    // The axis headings have no vertical or no horizontal direction at all.
    const Case cases[] = {
        {"90", 0.0f, 300.0f},  {"270", 800.0f, 300.0f}, {"0", 400.0f, 600.0f},
        {"180", 400.0f, 0.0f}, {"45", 100.0f, 600.0f},  {"135", 100.0f, 0.0f},
        {"80", 0.0f, 370.53f},
    };
    PlaneManager* game = manager("start_planes=\"0\"");
    for (const Case& c : cases) {
        runActions(std::string("<spawn_plane heading=\"") + c.heading + "\"/>", Context{room});
        dispatch();
        ASSERT_FALSE(game->planes.empty());
        // Planes of the earlier cases are still flying, so the newest is the last in the list.
        const Airplane* plane = game->planes.back();
        EXPECT_NEAR(plane->x, c.x, 0.01f) << c.heading;
        EXPECT_NEAR(plane->y, c.y, 0.01f) << c.heading;
        EXPECT_FLOAT_EQ(plane->heading, std::stof(c.heading)) << c.heading;
        // An axis heading has a direction part of zero; dividing by it would place the sprite at
        // infinity or at no number.
        EXPECT_TRUE(std::isfinite(plane->planeSprite->location.x) && std::isfinite(plane->planeSprite->location.y));
    }
}

TEST_F(PlaneManagerTest, RandomHeadingsKeepTwoDegreesFromPlanesInFlight)
{
    PlaneManager* game = manager("start_planes=\"0\"");
    // The seed fixes the first draw at 247, which the second half of the test relies on.
    runActions("<reseed seed=\"1\"/><spawn_plane/>", Context{room});
    dispatch();
    ASSERT_EQ(game->planes.size(), 1u);
    EXPECT_EQ(game->planes[0]->heading, 247.0f);

    // The same first draw lands within two degrees of the plane now flying
    // at 247.5 and is drawn again.
    game->planes[0]->heading = 247.5f;
    runActions("<reseed seed=\"1\"/><spawn_plane/>", Context{room});
    dispatch();
    ASSERT_EQ(game->planes.size(), 2u);
    // The second draw starts from the same 247, half a degree from the plane in flight, so it has
    // to be rejected.
    EXPECT_GE(std::fabs(game->planes[1]->heading - 247.5f), 2.0f);
    EXPECT_NE(game->planes[1]->heading, 247.0f);
}

TEST_F(PlaneManagerTest, WithEveryHeadingTakenTheDrawEndsAfter360Redraws)
{
    PlaneManager* game = manager("start_planes=\"0\"");
    // Planes at every even heading leave no room: an odd one is a single degree from its
    // neighbours. This works because given headings are not compared with those in flight.
    for (int heading = 0; heading < 360; heading += 2) {
        runActions("<spawn_plane heading=\"" + std::to_string(heading) + "\"/>", Context{room});
        dispatch();
    }
    ASSERT_EQ(game->planes.size(), 180u);
    RandomStream* stream = RandomStream::get("");
    stream->reseed(7);
    std::uint32_t expected = 0;
    // Repeats the manager's draws by hand: the first one and then the allowed redraws, hence the
    // limit is included. When they run out, the last value is taken although it is too close.
    for (int draw = 0; draw <= PlaneManager::kMaxHeadingRedraws; ++draw) {
        stream->step();
        expected = stream->state() % 360;
    }
    // Back to the same seed, so the spawn sees the sequence just computed. Anything drawn before
    // the heading would shift it and fail the test.
    stream->reseed(7);
    runActions("<spawn_plane/>", Context{room});
    dispatch();
    ASSERT_EQ(game->planes.size(), 181u);
    EXPECT_EQ(game->planes.back()->heading, static_cast<float>(expected));
}

TEST_F(PlaneManagerTest, SpawnsAreRefusedWithoutModelsOrCallSigns)
{
    // The plane set does not exist, so there is no model to build a plane from.
    PlaneManager* game = make<PlaneManager>(
        PlaneManager::create, "<plane_manager sprite=\"plane\" selected=\"sel\" slash=\"slash\" status=\"status\" "
                              "runway=\"runway\" trail_sprite=\"\" plane_set=\"none\" start_planes=\"0\"/>");
    runActions("<spawn_plane/>", Context{room});
    dispatch();
    EXPECT_TRUE(game->planes.empty());

    PlaneManager* signless = manager("start_planes=\"0\"");
    // Now there are models but no call signs. The state of the stream is compared as well: a
    // refusal must come before the first draw, or later random values would change.
    planeCallSigns().clear();
    std::uint32_t state = RandomStream::get("")->state();
    runActions("<spawn_plane/>", Context{room});
    dispatch();
    EXPECT_TRUE(signless->planes.empty());
    EXPECT_EQ(RandomStream::get("")->state(), state) << "a refused spawn draws nothing";
}

TEST_F(PlaneManagerTest, IconsMoveWithTheSweepOrEveryFrame)
{
    for (bool radar : {true, false}) {
        PlaneManager* game = manager(radar ? "start_planes=\"0\"" : "start_planes=\"0\" radar_sweep=\"0\"");
        // Straight below the centre: the sweep passes it after a quarter
        // turn, 1.25 seconds.
        Airplane* plane = spawnAt(game, 400.0f, 500.0f, "90");
        ASSERT_NE(plane, nullptr);
        // Ten times 3600 units an hour is 10 units or 50 pixels a second, thus 5 pixels for each
        // frame of 100 ms. The icon is placed before the plane moves, hence one frame behind.
        plane->targetSpeed = plane->speed = 3600.0f * 10.0f;
        // Stops at 1200 ms, just short of the 1250 at which the sweep arrives; the three frames
        // after it go past that moment.
        for (int ms = 100; ms <= 1200; ms += 100)
            frame(game, 100);
        if (radar)
            EXPECT_EQ(plane->planeSprite->location.x, 400.0f) << "before the sweep";
        else
            EXPECT_NEAR(plane->planeSprite->location.x, plane->x - 5.0f, 0.01f) << "one frame behind";
        for (int ms = 1300; ms <= 1500; ms += 100)
            frame(game, 100);
        EXPECT_GT(plane->planeSprite->location.x, 400.0f) << radar;
        float shown = plane->planeSprite->location.x;
        // One more frame tells the two modes apart: with the sweep the icon waits for the next
        // turn, without it the icon moves again.
        frame(game, 100);
        if (radar)
            EXPECT_EQ(plane->planeSprite->location.x, shown) << "until the sweep comes round again";
        else
            EXPECT_GT(plane->planeSprite->location.x, shown);
    }
}

TEST_F(PlaneManagerTest, TrailsRecordEveryPlaneAtTheTrailRate)
{
    PlaneManager* game = make<PlaneManager>(
        PlaneManager::create, "<plane_manager sprite=\"plane\" selected=\"sel\" slash=\"slash\" status=\"status\" "
                              "runway=\"runway\" trail_sprite=\"trail\" plane_set=\"jets\" start_planes=\"2\" "
                              "trail_rate=\"0.5\"/>");
    dispatch();
    ASSERT_EQ(game->planes.size(), 2u);
    // With half a second between records and frames of 200 ms, 400 is too early and 600 is the
    // first frame past it. The wait starts again from there, so the next is at 1200 and not 1000.
    // Three records of two planes make six points.
    for (int i = 0; i < 10; ++i)
        frame(game, 200);
    // Recorded at 600, 1200 and 1800 ms.
    EXPECT_EQ(game->trailPoints.size(), 6u);
}

TEST_F(PlaneManagerTest, LandingCompletesTheGameAndRecordsTheScores)
{
    markList("landed");
    markList("complete");
    // Simple landing lets the plane land at the altitude and speed it spawned with, which are not
    // low and slow.
    PlaneManager* game = manager("start_planes=\"0\" simple_landing=\"1\" landed_actions=\"landed\" "
                                 "complete_actions=\"complete\"");
    runActions("<set_total_planes amount=\"2\"/>", Context{room});
    dispatch();
    auto* scores = activeSection<profileSections::HighScores>();
    ASSERT_NE(scores, nullptr);
    for (int landing = 1; landing <= 2; ++landing) {
        Airplane* plane = spawnAt(game, 400.0f, 300.0f, "0");
        ASSERT_NE(plane, nullptr);
        frame(game, 16);
        frame(game, 16);
        dispatch();
        EXPECT_EQ(game->landed, static_cast<std::uint32_t>(landing));
        EXPECT_FALSE(plane->planeSprite->visible);
        EXPECT_TRUE(game->planes.empty());
    }
    // On the second landing the completion runs before the landed actions, so its mark comes
    // between the two others.
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"landed", "complete", "landed"}));
    EXPECT_EQ(scores->scores["landed"], 2u);
    // The clock does not advance after the last frame, so the recorded time can be compared
    // exactly.
    EXPECT_EQ(scores->scores["time"], gameClock.elapsed());
    const LevelResult* result = levels().findResult(levels().currentLevel);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->rank, 2);
}

TEST_F(PlaneManagerTest, TheBestTimeIsKeptUnlessTheNewOneIsNotLonger)
{
    struct Case {
        std::uint32_t stored;
        std::uint32_t kept;
    };
    auto* scores = activeSection<profileSections::HighScores>();
    ASSERT_NE(scores, nullptr);
    // The clock must have run, so that now - 1 is still a time of its own and does not fall on 0,
    // which stands for no time yet.
    gameClock.start();
    advance(5000);
    std::uint32_t now = gameClock.elapsed();
    ASSERT_GT(now, 0u);
    // A stored 0 or a longer time is replaced, and a shorter one is kept. With equal times both
    // ways give the same value.
    const Case cases[] = {{0, now}, {now + 1, now}, {now, now}, {now - 1, now - 1}};
    PlaneManager* game = manager("start_planes=\"0\"");
    for (const Case& c : cases) {
        scores->scores["time"] = c.stored;
        // With no landings a total of 0 is already reached, so each case completes the game at
        // once and records the time.
        runActions("<set_total_planes amount=\"0\"/>", Context{room});
        dispatch();
        EXPECT_EQ(scores->scores["time"], c.kept) << c.stored;
    }
    (void)game;
}

TEST_F(PlaneManagerTest, SetTotalAtOrBelowTheLandingsCompletesAtOnceWithoutLandedActions)
{
    markList("landed");
    markList("complete");
    PlaneManager* game = manager("start_planes=\"0\" landed_actions=\"landed\" complete_actions=\"complete\"");
    // Landings are set by hand: a total of 5 is still ahead and does nothing, while 3 is met and
    // completes. No plane lands in that moment, so the landed actions stay out.
    game->landed = 3;
    runActions("<set_total_planes amount=\"5\"/>", Context{room});
    dispatch();
    EXPECT_TRUE(takeMarks().empty());
    runActions("<set_total_planes amount=\"3\"/>", Context{room});
    dispatch();
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"complete"});
}

TEST_F(PlaneManagerTest, OnlyTheFirstCollisionRunsTheCollideListAndNamesTheCrash)
{
    // The list writes the status text itself, so the text must already name both planes when the
    // collide actions run.
    room->actionLists["crash"] = listOf("<l><test_mark tag=\"crash\"/><set_crash_status string=\"status\"/></l>");
    PlaneManager* game = manager("start_planes=\"0\" collide_actions=\"crash\"");
    runActions("<set_crash_status string=\"status\"/>", Context{room});
    auto* status = static_cast<StringSprite*>(room->findSprite("status"));
    EXPECT_EQ(status->suffix, u"All Systems Nominal");
    EXPECT_FALSE(status->showEntryText);

    Airplane* first = spawnAt(game, 100.0f, 100.0f, "90");
    Airplane* second = spawnAt(game, 120.0f, 100.0f, "270");
    Airplane* third = spawnAt(game, 500.0f, 500.0f, "90");
    ASSERT_TRUE(first && second && third);
    // Spawn altitudes are random and could be more than one unit apart, which would prevent the
    // collision.
    first->altitude = second->altitude = third->altitude = 20.0f;
    test::CollisionCount collisions;
    frame(game, 16);
    EXPECT_GT(collisions.count, 0);
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"crash"});
    EXPECT_EQ(status->suffix, first->callsign + u" has collided with " + second->callsign);

    // Moves the third plane within 5 pixels of the second to cause a fresh collision. The list
    // must not run again and the text must keep the first pair.
    third->x = second->x + 5.0f;
    third->y = second->y;
    frame(game, 16);
    EXPECT_TRUE(takeMarks().empty()) << "the first collision of a game only";
    EXPECT_EQ(planeCrashStatusText(), first->callsign + u" has collided with " + second->callsign);
}

TEST_F(PlaneManagerTest, ACollisionWithoutSecondPlaneIsWithTheWall)
{
    PlaneManager* game = manager("start_planes=\"0\"");
    Airplane* plane = spawnAt(game, 100.0f, 100.0f, "90");
    ASSERT_NE(plane, nullptr);
    // A null second plane is how a collision with the map is reported; the text then names the
    // wall instead of a call sign.
    fireEvent<EventCollisionOccurredArgListType>(plane, nullptr);
    EXPECT_EQ(planeCrashStatusText(), plane->callsign + u" has collided with the Wall");
}

TEST_F(PlaneManagerTest, TheLayerGoingTakesTheManagerAndClearsTheCrash)
{
    PlaneManager* game = manager("start_planes=\"2\"");
    dispatch();
    ASSERT_EQ(game->planes.size(), 2u);
    fireEvent<EventCollisionOccurredArgListType>(game->planes[0], game->planes[1]);
    // The crash is kept in the shared game state, which outlives a single manager. Without the
    // reset on shutdown, the next game would begin as already crashed.
    EXPECT_TRUE(planeGame().crashed);
    LayerStack::shutdown();
    EXPECT_FALSE(planeGame().crashed);
    EXPECT_EQ(planeCrashStatusText(), u"All Systems Nominal");
}

} // namespace
} // namespace kesto
