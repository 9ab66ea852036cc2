// The recognisers that read the shape of the stroke (circles, scrubs and
// loops, sweeps), fed strokes made by hand, and some drawn with the pointer.

#include "core/angles.h"
#include "scene/input/gesture_circle.h"
#include "scene/input/gesture_reversals.h"
#include "scene/input/gesture_sweep.h"
#include "scene/input/pointer_motion.h"
#include "tests/scene/input/gesture_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kesto {
namespace {

// A stroke at the point whose recent box is centred on (0, 0), 100 on each
// side unless given, last moving with the heading and turn.
PointerMotion motionAt(int x, int y, float turn = 0.0f, float heading = 0.0f, float width = 100.0f,
                       float height = 100.0f)
{
    PointerMotion motion;
    motion.point = {x, y};
    // Half the size on each side keeps the centre at (0, 0) wherever the point lies, so the signs
    // of x and y alone tell which half or quadrant the point is in.
    motion.minX = -width / 2;
    motion.maxX = width / 2;
    motion.minY = -height / 2;
    motion.maxY = height / 2;
    motion.heading = heading;
    motion.turn = turn;
    return motion;
}

// A point in each quadrant around (0, 0), numbered clockwise from above-left.
IntPoint inQuadrant(int quadrant)
{
    // y grows downwards, so (-10, -10) is above and to the left. The index is not checked and must
    // be 0 to 3.
    const IntPoint points[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    return points[quadrant];
}

class GestureStrokeTest : public test::GestureSceneTest {
protected:
    // Moves through the quadrants and answers the circles fired after each.
    std::vector<int> circlesThrough(CircleRecognizer& circle, std::initializer_list<int> quadrants)
    {
        // The counts are totals shared by the recognisers of a test, so a second recogniser
        // carries on from the number the first one left.
        std::vector<int> counts;
        for (int quadrant : quadrants) {
            IntPoint point = inQuadrant(quadrant);
            circle.pointerMoved(motionAt(point.x, point.y));
            counts.push_back(countOf("circle"));
        }
        return counts;
    }
};

TEST_F(GestureStrokeTest, FourCounterClockwiseQuadrantStepsMakeACircleAFreshRecogniserNeedsFiveClockwise)
{
    CircleRecognizer counterClockwise(mouse);
    // A fresh recogniser stands in quadrant 0 with a counter-clockwise sense, so going to 3 is
    // already a step. The steps 0-3, 3-2, 2-1 and 1-0 make one circle, and the count starts over
    // for the next four.
    EXPECT_EQ(circlesThrough(counterClockwise, {3, 2, 1, 0, 3, 2, 1, 0}), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2}));
    CircleRecognizer clockwise(mouse);
    // Going from 0 to 1 is against the initial sense and is not counted. The four steps 1-2, 2-3,
    // 3-0 and 0-1 then complete the circle.
    EXPECT_EQ(circlesThrough(clockwise, {1, 2, 3, 0, 1}), (std::vector<int>{2, 2, 2, 2, 3}))
        << "the first step only turns the sense round";
}

TEST_F(GestureStrokeTest, AStepAgainstTheSenseRestartsTheCountAJumpAcrossTheCentreCountsNothing)
{
    CircleRecognizer circle(mouse);
    // Two counter-clockwise steps are thrown away when the stroke turns back from 2 to 3. That
    // move sets the new sense without counting, and 3-0, 0-1, 1-2 and 2-3 are the four that fire.
    EXPECT_EQ(circlesThrough(circle, {3, 2, 3, 0, 1, 2, 3}), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(circlesThrough(circle, {1, 2, 3, 0, 1}), (std::vector<int>{1, 1, 1, 1, 2}))
        << "across the centre from 3 to 1, then four clockwise steps";
}

TEST_F(GestureStrokeTest, ASharpTurnOrAResetStartsTheCircleAgain)
{
    CircleRecognizer circle(mouse);
    circlesThrough(circle, {3, 2, 1});
    // The point is still in quadrant 1, so only the turn of 0.6 pi matters. It drops the three
    // steps made so far; otherwise the following step to 0 would be the fourth and would fire.
    circle.pointerMoved(motionAt(10, -20, 0.6f * kPi));
    EXPECT_EQ(circlesThrough(circle, {0, 3, 2}), (std::vector<int>{0, 0, 0}));
    // Counting from quadrant 1 after the sharp turn, this is the fourth step: 1-0, 0-3, 3-2, 2-1.
    EXPECT_EQ(circlesThrough(circle, {1}), (std::vector<int>{1}));

    // Three steps towards a second circle, so that the reset has progress to discard.
    circlesThrough(circle, {0, 3, 2});
    circle.reset();
    EXPECT_EQ(circlesThrough(circle, {3, 2, 1}), (std::vector<int>{1, 1, 1})) << "from quadrant 0, counter-clockwise";
    EXPECT_EQ(circlesThrough(circle, {0}), (std::vector<int>{2}));
}

TEST_F(GestureStrokeTest, CirclesDrawnWithThePointer)
{
    for (float sense : {1.0f, -1.0f}) {
        int before = countOf("circle");
        // The jump of 160 pixels from here to the circle's rightmost point is too long to count as
        // a move, so it restarts the stroke and each sense begins afresh.
        mouse->move(400, 200);
        mouse->move(240, 200);
        for (int step = 0; step <= 48; ++step) {
            // Steps of 15 degrees on a radius of 40 lie about 10 pixels apart, far enough to be
            // accepted as moves and well short of a jump. 48 of them are 4 pi, two full loops.
            float angle = sense * static_cast<float>(step) * kPi / 12;
            mouse->move(200 + static_cast<int>(std::lround(40 * std::cos(angle))),
                        200 + static_cast<int>(std::lround(40 * std::sin(angle))));
        }
        EXPECT_GE(countOf("circle") - before, 1) << "two loops of sense " << sense;
    }
}

TEST_F(GestureStrokeTest, ScrubsDrawnWithThePointer)
{
    for (bool vertical : {true, false}) {
        const char* scrub = vertical ? "up_down" : "side_side";
        const char* other = vertical ? "side_side" : "up_down";
        int scrubsBefore = countOf(scrub);
        int othersBefore = countOf(other);
        auto moveAlong = [&](int along) { vertical ? mouse->move(200, along) : mouse->move(along, 200); };
        // Going from 400 to 150 is a jump, which restarts the stroke in the middle of the range to
        // be scrubbed.
        moveAlong(400);
        moveAlong(150);
        // Two cycles between 100 and 200 in steps of 10, each end a reversal.
        for (int cycle = 0; cycle < 2; ++cycle) {
            // Each cycle starts and ends at 150 moving the same way, so joining two cycles adds no
            // reversal. The turns come at 200 and 100 only, four in all.
            for (int along = 160; along <= 200; along += 10)
                moveAlong(along);
            for (int along = 190; along >= 100; along -= 10)
                moveAlong(along);
            for (int along = 110; along <= 150; along += 10)
                moveAlong(along);
        }
        EXPECT_GE(countOf(scrub) - scrubsBefore, 1) << scrub;
        EXPECT_EQ(countOf(other), othersBefore) << "nothing on the other axis";
    }
}

// The scrubs and loops of both axes: a stroke given for the vertical
// recogniser is given with the axes exchanged to the horizontal one.
struct ReversalMove {
    // Position along the axis of the scrub, relative to the centre of the box; the sign tells the
    // half.
    int along;
    int across;
    float turn;
};

class ReversalTest : public GestureStrokeTest {
protected:
    // Answers the scrubs and loops fired by the end of the stroke.
    std::pair<int, int> follow(bool vertical, const std::vector<ReversalMove>& stroke, float length = 100.0f,
                               float breadth = 60.0f)
    {
        // A new recogniser for each stroke means no state is carried over, but the fired counts
        // are, so the result is a difference.
        std::unique_ptr<PointerHandler> recogniser;
        if (vertical)
            recogniser = std::make_unique<UpDownFigure8Recognizer>(mouse);
        else
            recogniser = std::make_unique<SideSideInfinityRecognizer>(mouse);
        const char* scrub = vertical ? "up_down" : "side_side";
        const char* loop = vertical ? "figure8" : "infinity";
        int scrubs = countOf(scrub);
        int loops = countOf(loop);
        for (const ReversalMove& move : stroke) {
            // For the vertical recogniser the length is the height of the box and the breadth its
            // width; the other branch exchanges both the point and the box.
            if (vertical)
                recogniser->pointerMoved(motionAt(move.across, move.along, move.turn, 0.0f, breadth, length));
            else
                recogniser->pointerMoved(motionAt(move.along, move.across, move.turn, 0.0f, length, breadth));
        }
        return {countOf(scrub) - scrubs, countOf(loop) - loops};
    }
};

// 108 degrees, enough to count as a sharp turn for the circle and reversal recognisers.
constexpr float kSharp = 0.6f * kPi;

TEST_F(ReversalTest, TurnsOnBothSidesMakeAScrubCrossingsWithoutTurnsALoop)
{
    // Four sharp turns, each on a move that crosses the centre, make two there-and-back cycles and
    // so two scrubs. The across position stays at 0, which leaves nothing for a loop.
    const std::vector<ReversalMove> scrub = {{-30, 0, 0.0f}, {-40, 0, 0.0f}, {10, 0, kSharp},
                                             {40, 0, 0.0f},  {-10, 0, kSharp}, {-40, 0, 0.0f},
                                             {10, 0, kSharp}, {40, 0, 0.0f},  {-10, 0, kSharp}};
    // The across position changes sign on each of the four moves after the first: -10, 10, -10,
    // 10, -10. With no sharp turn, those four crossings in one cycle are a loop.
    const std::vector<ReversalMove> loop = {{-30, -10, 0.0f}, {-20, 10, 0.0f}, {20, -10, 0.0f},
                                            {30, 10, 0.0f},   {-20, -10, 0.0f}};
    // The lower half stays on one side here, so there are only two crossings, too few for a loop.
    const std::vector<ReversalMove> twoCrossings = {{-30, -10, 0.0f}, {-20, 10, 0.0f}, {20, -10, 0.0f},
                                                    {30, -10, 0.0f}, {-20, -10, 0.0f}};
    // Two extra crossings in the upper half bring the number to six, which is too many: the loop
    // is refused in both directions.
    const std::vector<ReversalMove> sixCrossings = {{-30, -10, 0.0f}, {-20, 10, 0.0f}, {-25, -10, 0.0f},
                                                    {-22, 10, 0.0f},  {20, -10, 0.0f}, {30, 10, 0.0f},
                                                    {-20, -10, 0.0f}};
    // The way back up has no sharp turn, so only one end of the cycle counts and no scrub fires.
    const std::vector<ReversalMove> turnOnOneSide = {{-30, 0, 0.0f}, {10, 0, kSharp}, {40, 0, 0.0f},
                                                     {-10, 0, 0.0f}};
    for (bool vertical : {true, false}) {
        EXPECT_EQ(follow(vertical, scrub), std::make_pair(2, 0)) << "vertical " << vertical;
        EXPECT_EQ(follow(vertical, loop), std::make_pair(0, 1)) << "vertical " << vertical;
        EXPECT_EQ(follow(vertical, twoCrossings), std::make_pair(0, 0)) << "vertical " << vertical;
        EXPECT_EQ(follow(vertical, sixCrossings), std::make_pair(0, 0)) << "vertical " << vertical;
        EXPECT_EQ(follow(vertical, turnOnOneSide), std::make_pair(0, 0)) << "vertical " << vertical;
    }
}

TEST_F(ReversalTest, AStrokeAcrossTheAxisOrTwoTurnsOnOneSideStopTheRecogniserUntilTheNextMove)
{
    const std::vector<ReversalMove> loop = {{-30, -10, 0.0f}, {-20, 10, 0.0f}, {20, -10, 0.0f},
                                            {30, 10, 0.0f},   {-20, -10, 0.0f}};
    for (bool vertical : {true, false}) {
        // The stroke is the one that fires with the default box of 100 by 60. With 60 along the
        // axis and 100 across, the box alone rules it out.
        EXPECT_EQ(follow(vertical, loop, 60.0f, 100.0f), std::make_pair(0, 0)) << "vertical " << vertical;
        EXPECT_EQ(follow(vertical, loop, 80.0f, 80.0f), std::make_pair(0, 1)) << "as long as broad is enough";

        // A second turn on the way stops it; the next move starts it again
        // in the lower half, so coming back up is only half a cycle.
        const std::vector<ReversalMove> twoTurns = {{-30, 0, 0.0f}, {10, 0, kSharp}, {30, 0, kSharp},
                                                    {-10, 0, kSharp}, {40, 0, kSharp}, {-10, 0, kSharp}};
        EXPECT_EQ(follow(vertical, twoTurns), std::make_pair(0, 0)) << "vertical " << vertical;
    }
}

class SweepTest : public GestureStrokeTest {
protected:
    // Headings are measured clockwise from straight up, in half turns: 0.25 is up-right, 0.75
    // down-right, 1.25 down-left and 1.75 up-left.
    void sweep(float headingInHalfTurns, float turnInHalfTurns = 0.0f)
    {
        float heading = headingInHalfTurns * kPi;
        // Headings are kept within -pi to pi, so 1.25 half turns is passed on as -0.75 pi.
        if (heading > kPi)
            heading -= kTwoPi;
        recogniser.pointerMoved(motionAt(0, 0, turnInHalfTurns * kPi, heading));
    }

    // Members are built after the base part of the fixture and before SetUp runs, so mouse has to
    // be set by the base constructor.
    SweepRecognizer recogniser{mouse};
};

TEST_F(SweepTest, ALegDownThenALegUpOnOneSideIsASweep)
{
    // The down-left leg only arms the recogniser; the up-left leg that follows fires and uses up
    // the arm.
    sweep(1.25f);
    EXPECT_EQ(countOf("sweep_left"), 0);
    sweep(1.75f);
    EXPECT_EQ(countOf("sweep_left"), 1);
    sweep(1.75f);
    EXPECT_EQ(countOf("sweep_left"), 1) << "the arm is used up";
    sweep(0.75f);
    sweep(0.25f);
    EXPECT_EQ(countOf("sweep_right"), 1);
    EXPECT_EQ(countOf("sweep_left"), 1);
}

TEST_F(SweepTest, LegsMustLieWithinATenthOfAHalfTurnAndTheStrokeMustNotTurnSharply)
{
    // The offsets stay a hundredth away from the limit of 0.1 on either side, so rounding in the
    // conversion to radians cannot decide the result.
    sweep(1.36f);
    sweep(1.75f);
    EXPECT_EQ(countOf("sweep_left"), 0) << "0.11 off the down-left leg does not arm";
    sweep(1.34f);
    sweep(1.66f);
    EXPECT_EQ(countOf("sweep_left"), 1) << "0.09 off arms and fires";

    sweep(0.75f);
    // The heading is right for the second leg, so the turn alone prevents the sweep. The same leg
    // repeated without a turn shows that the arm is gone, not merely held back.
    sweep(0.25f, 0.21f);
    EXPECT_EQ(countOf("sweep_right"), 0) << "a turn of more than 0.2 disarms";
    sweep(0.25f);
    EXPECT_EQ(countOf("sweep_right"), 0);
    sweep(0.75f);
    recogniser.reset();
    sweep(0.25f);
    EXPECT_EQ(countOf("sweep_right"), 0) << "a reset disarms";
}

} // namespace
} // namespace kesto
