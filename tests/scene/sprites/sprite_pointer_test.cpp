// Hover counting along surrogate chains, presses and drags, and the way
// events travel to surrogates and drag children.

#include "scene/sprites/sprite.h"
#include "script/context.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kesto {
namespace {

using test::CountingSprite;
using test::TestSprite;

// Entering or leaving the front sprite passes the step on through middle to back, so all three
// hold the same count.
TEST(SpriteHover, CountsAlongTheSurrogateChain)
{
    CountingSprite front("front");
    CountingSprite middle("middle");
    CountingSprite back("back");
    front.setSurrogate(nullptr, &middle);
    middle.setSurrogate(nullptr, &back);

    front.hoverEnter();
    front.hoverEnter();
    EXPECT_EQ(front.hoverCount, 2);
    EXPECT_EQ(back.hoverCount, 2);
    EXPECT_EQ(back.changes, 1) << "only the step from 0 to 1 is a change";
    front.hoverLeave();
    front.hoverLeave();
    EXPECT_EQ(middle.hoverCount, 0);
    // One change for the step from 0 to 1 and one for the step from 1 to 0; the steps between 1
    // and 2 report nothing.
    EXPECT_EQ(middle.changes, 2);
}

TEST(SpriteHover, ChangingTheSurrogateMovesTheHoverState)
{
    CountingSprite front("front");
    CountingSprite oldSurrogate("old");
    CountingSprite newSurrogate("new");
    front.setSurrogate(nullptr, &oldSurrogate);
    front.hoverEnter();
    front.hoverEnter();
    // The old surrogate must lose as many counts as the front sprite holds, here 2, and the new
    // one must gain them. Otherwise the old one would stay hovered for good, or later leaves would
    // take the new one below zero. However many counts move, each side sees a single change.
    front.setSurrogate(nullptr, &newSurrogate);
    EXPECT_EQ(oldSurrogate.hoverCount, 0);
    EXPECT_EQ(oldSurrogate.changes, 2);
    EXPECT_EQ(newSurrogate.hoverCount, 2);
    EXPECT_EQ(newSurrogate.changes, 1);
    // With no successor the counts are only taken back; the front sprite keeps its own 2 because
    // the pointer is still over it.
    front.setSurrogate(nullptr, nullptr);
    EXPECT_EQ(newSurrogate.hoverCount, 0);
    EXPECT_EQ(front.hoverCount, 2);
}

// Each sprite is the other's surrogate, so a walk that didn't notice the circle would never end.
// Counting stops before it reaches the first sprite a second time.
TEST(SpriteHover, ACircularChainCountsEverySpriteOnce)
{
    CountingSprite a("a");
    CountingSprite b("b");
    a.setSurrogate(nullptr, &b);
    b.setSurrogate(nullptr, &a);
    a.hoverEnter();
    EXPECT_EQ(a.hoverCount, 1);
    EXPECT_EQ(b.hoverCount, 1);
    Context context;
    EXPECT_FALSE(a.handleEvent("mode", nullptr, context, 0, 1)) << "a circle delivers to no one";
}

TEST(SpriteEvents, ASpriteWithoutActionSetHandlesNothing)
{
    TestSprite sprite("s");
    TestSprite surrogate("surrogate");
    Context context;
    EXPECT_FALSE(sprite.handleEvent("", nullptr, context, 0, 1));
    surrogate.setActionSet(SharedPtr<ActionSet>(new ActionSet));
    // The container is an invented address that must not be dereferenced. The event now has a
    // surrogate with an action set to go to, yet the result stays false because that set has no
    // entry to run.
    sprite.setSurrogate(reinterpret_cast<SpriteContainer*>(16), &surrogate);
    EXPECT_FALSE(sprite.handleEvent("", nullptr, context, 0, 1)) << "a set without entries runs none";
}

// Records the drag callbacks and state changes of one sprite.
class DragTest : public ::testing::Test {
protected:
    DragTest()
    {
        // Left, right, top, bottom: x may run from -100 to 100 and y from -50 to 50.
        limits.dragArea = {-100, 100, -50, 50};
        limits.minScale = 0.5f;
        limits.maxScale = 3.0f;
    }

    // Setting a drag mode hands over the limits as well, so a test that needs other limits changes
    // them before this call. The three callbacks write to one list, which shows their order as
    // well as their number.
    void makeDraggable(int mode)
    {
        sprite.setDraggable(
            mode, limits, [this](Sprite*) { calls.push_back("move"); },
            [this](Sprite*) { calls.push_back("start"); }, [this](Sprite*) { calls.push_back("end"); });
    }

    CountingSprite sprite{"dragged"};
    DragLimits limits;
    std::vector<std::string> calls;
};

TEST_F(DragTest, OnlyTheFirstPressStartsTheDragAndOnlyTheLastEndsIt)
{
    makeDraggable(kDragMove);
    sprite.pressStart({0, 0}, nullptr);
    // The first press reports two changes and the last release two more, which makes the 4 at the
    // end. The press and release in between alter only pressCount, from 1 to 2 and back.
    EXPECT_EQ(sprite.changes, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    sprite.pressStart({0, 0}, nullptr);
    EXPECT_EQ(sprite.pressCount, 2);
    EXPECT_EQ(sprite.changes, 2) << "a second press changes nothing";
    EXPECT_EQ(calls.size(), 1u);
    sprite.pressEnd();
    EXPECT_EQ(calls.size(), 1u);
    sprite.pressEnd();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(sprite.changes, 4);
}

TEST_F(DragTest, MovingWinsOverRotatingAndStaysInTheArea)
{
    makeDraggable(kDragMove | kDragRotate);
    // The second point is the grab offset, subtracted from the pointer: 30 - 5 = 25 and 20 - 5 =
    // 15. Without it the sprite's centre would jump to the pointer.
    sprite.dragMove(nullptr, {30, 20}, {5, 5});
    EXPECT_FLOAT_EQ(sprite.location.x, 25.0f);
    EXPECT_FLOAT_EQ(sprite.location.y, 15.0f);
    EXPECT_FLOAT_EQ(sprite.angle, 0.0f) << "rotation is ignored while moving";
    sprite.dragMove(nullptr, {500, -500}, {0, 0});
    EXPECT_FLOAT_EQ(sprite.location.x, 100.0f);
    EXPECT_FLOAT_EQ(sprite.location.y, -50.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"move", "move"}));
}

TEST_F(DragTest, RotatingAndScaling)
{
    // The half width of 10 is the unit for scaling: a pointer 10 away gives scale 1, and one 100
    // away would give 10 before the limit of 3.
    sprite.bounds = {-10, 10, -10, 10};
    makeDraggable(kDragRotate | kDragScale);
    sprite.dragMove(nullptr, {10, 0}, {0, 0});
    EXPECT_NEAR(sprite.angle, 1.5707964f, 1e-5f) << "right of the sprite is a quarter turn clockwise";
    EXPECT_FLOAT_EQ(sprite.scale, 1.0f) << "the distance over half the width";
    sprite.dragMove(nullptr, {-100, 0}, {0, 0});
    // A pointer straight to the left is at minus a quarter turn, -1.570796, and adding a full turn
    // gives 4.712389.
    EXPECT_NEAR(sprite.angle, 4.712389f, 1e-5f) << "negative angles are turned positive";
    EXPECT_FLOAT_EQ(sprite.scale, 3.0f) << "clamped to the maximum";

    // The half width is the divisor for the scale, so a width of zero has to skip the scaling
    // step.
    sprite.bounds = {0, 0, 0, 0};
    sprite.dragMove(nullptr, {5, 5}, {0, 0});
    EXPECT_FLOAT_EQ(sprite.scale, 3.0f) << "a sprite without width keeps its scale";
}

TEST_F(DragTest, TheAngleOffsetOfThePressIsKept)
{
    sprite.angle = 1.0f;
    makeDraggable(kDragRotate | kDragKeepAngleOffset);
    // The offset is taken at the press as the sprite's angle less the angle to the pointer, here
    // 1.0 - 0. The angle must therefore be set before the press, and each later move adds the
    // offset to the pointer's angle.
    sprite.pressStart({0, -10}, nullptr);
    EXPECT_FLOAT_EQ(sprite.dragAngleOffset, 1.0f) << "pressed straight above the centre";
    sprite.dragMove(nullptr, {10, 0}, {0, 0});
    EXPECT_NEAR(sprite.angle, 1.0f + 1.5707964f, 1e-5f);
}

TEST_F(DragTest, TurningTowardTheTargetAngle)
{
    limits.targetAngle = 1.0f;
    limits.turnRate = 0.25f;
    makeDraggable(kDragRotate);
    // No press or move is needed: setDraggable itself turns the sprite one step of 0.25 from 0
    // toward the target of 1.
    EXPECT_NEAR(sprite.angle, 0.25f, 1e-6f) << "the limits apply at once";
}

TEST_F(DragTest, StoppingEndsAPressedDragOnly)
{
    makeDraggable(kDragMove);
    sprite.stopDragging();
    EXPECT_EQ(sprite.dragMode, 0);
    EXPECT_EQ(calls.size(), 0u);
    makeDraggable(kDragMove);
    sprite.pressStart({0, 0}, nullptr);
    // Ends the drag but not the press: the press count stays above zero, which is why the next
    // makeDraggable calls "start" at once without a new pressStart.
    sprite.stopDragging();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    makeDraggable(kDragMove);
    EXPECT_EQ(calls.back(), "start") << "made draggable while pressed";
}

TEST_F(DragTest, ADragChildIsPressedAndMovedInPlaceOfTheSprite)
{
    CountingSprite child("child");
    // The child has no callbacks, so pressing and moving it also covers the case of empty ones.
    child.setDraggable(kDragMove, limits, nullptr, nullptr, nullptr);
    SpriteContainer* space = reinterpret_cast<SpriteContainer*>(32);
    sprite.dragChildContainer = space;
    sprite.dragChild = &child;
    sprite.location = {10.0f, 20.0f};

    // The press point is relative to the sprite, so the child lands at the sprite's location plus
    // that point: 10 + 3 = 13 and 20 + 4 = 24.
    sprite.pressStart({3, 4}, space);
    EXPECT_EQ(child.pressCount, 1);
    EXPECT_FLOAT_EQ(child.location.x, 13.0f) << "the press point in the container";
    EXPECT_FLOAT_EQ(child.location.y, 24.0f);
    // The drag point is taken as it is, without the sprite's location and without the offset of 7.
    // The sprite itself stays where it was.
    sprite.dragMove(space, {40, 30}, {7, 7});
    EXPECT_FLOAT_EQ(child.location.x, 40.0f) << "children are dragged without a grab offset";
    EXPECT_FLOAT_EQ(sprite.location.x, 10.0f);
    sprite.pressEnd();
    EXPECT_EQ(child.pressCount, 0);

    // Sprite and child now name each other, so following drag children would never reach a last
    // one to move.
    child.dragChildContainer = space;
    child.dragChild = &sprite;
    sprite.dragMove(space, {1, 1}, {0, 0});
    EXPECT_FLOAT_EQ(child.location.x, 40.0f) << "a circle of drag children moves no one";
}

} // namespace
} // namespace kesto
