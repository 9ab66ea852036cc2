// Markers: the clone they show, placed by the marker, marking through other
// markers, the pointer state mirrored onto the clone, picking through it, and
// forgetting a marked sprite that is destroyed.

#include "scene/sprites/marker_sprite.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>

namespace kesto {
namespace {

// A test sprite whose clones count their updates.
class UpdatingSprite : public test::TestSprite {
public:
    using TestKind::TestKind;
    // Not a copy constructor in the language's sense, so the count takes its default of 0 in a
    // clone, whatever the source has counted.
    UpdatingSprite(const UpdatingSprite& source, Clock* clock) : TestKind(source, clock) {}
    // Without this override the clone would be a plain test sprite, and the cast to this class in
    // the tests would be invalid. The caller owns the clone.
    Sprite* clone(Clock* clock) const override { return new UpdatingSprite(*this, clock); }
    void update() override { ++updates; }
    int updates = 0;
};

class MarkerSpriteTest : public ::testing::Test {
protected:
    // The marked sprite gets a scale of 3 and a location away from the origin so that the tests
    // can tell the clone's reset values from copied ones.
    MarkerSpriteTest()
    {
        registerMarkerSprite();
        shown.bounds = IntRect{-5, 5, -3, 3};
        shown.maskRect = shown.bounds;
        shown.clickMode = 1;
        shown.location = KestoPoint{100.0f, 100.0f};
        shown.scale = 3.0f;
        // Local units are pixels.
        shown.drawSize = 1.0f;
    }

    // Builds a marker at a point with no container and no clock. The parsed document ends with
    // this function, so the marker may not hold on to its element.
    static std::unique_ptr<MarkerSprite> marker(float x, float y)
    {
        test::ParsedDocument element(("<marker x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>")
                                         .c_str());
        return std::make_unique<MarkerSprite>(nullptr, element.get(), nullptr);
    }

    // The marker reaches its clone through its hit target, which is also why picking the marker
    // tests the clone's rectangle.
    static Sprite* cloneOf(const MarkerSprite& marker) { return marker.hitTarget; }

    UpdatingSprite shown{"shown"};
};

TEST_F(MarkerSpriteTest, AMarkerShowsNothingUntilMarkedAndIsNeverHitMeanwhile)
{
    auto first = marker(30, 40);
    EXPECT_FLOAT_EQ(first->location.x, 30.0f);
    EXPECT_FLOAT_EQ(first->location.y, 40.0f);
    EXPECT_EQ(first->marked, nullptr);
    EXPECT_EQ(cloneOf(*first), nullptr);
    SpriteDrawData data;
    float anchor[2] = {0, 0};
    // A result of 1 means that only the transform was filled in and there is nothing to show.
    EXPECT_EQ(first->getDrawData(data, anchor), 1);
    first->draw();
    IntPoint grab;
    PickResult result;
    const float point[2] = {30.0f, 40.0f};
    // The marker has been drawn and the point is its own location, so the miss is due to the
    // absent clone.
    EXPECT_FALSE(first->pick(grab, point, "", result, nullptr));
    IntRect box;
    EXPECT_EQ(first->getScreenBounds(box), (IntRect{30, 30, 40, 40})) << "its own, empty bounds";
}

TEST_F(MarkerSpriteTest, TheCloneIsPlacedScaledAndTurnedByTheMarkerAndPickedThroughIt)
{
    auto first = marker(30, 40);
    first->setMarked(&shown);
    Sprite* clone = cloneOf(*first);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &shown);
    EXPECT_EQ(first->marked, &shown);
    EXPECT_FLOAT_EQ(clone->scale, 1.0f);
    EXPECT_FLOAT_EQ(clone->location.x, 0.0f);
    EXPECT_FLOAT_EQ(shown.scale, 3.0f) << "the marked sprite is not touched";

    // Set on the marker alone; the clone takes the location, scale and angle over when the marker
    // is drawn.
    first->scale = 2.0f;
    first->angle = 0.5f;
    first->aspect = 4.0f;
    first->draw();
    EXPECT_FLOAT_EQ(clone->scale, 2.0f);
    EXPECT_FLOAT_EQ(clone->angle, 0.5f);
    EXPECT_FLOAT_EQ(clone->aspect, 1.0f) << "the aspect stays the clone's own";
    EXPECT_FLOAT_EQ(clone->location.x, 30.0f);
    EXPECT_FLOAT_EQ(clone->location.y, 40.0f);
    IntRect box;
    // The clone's bounds are moved by the marker's location and neither scaled nor turned: -5 to 5
    // around 30 is 25 to 35, and -3 to 3 around 40 is 37 to 43.
    EXPECT_EQ(first->getScreenBounds(box), (IntRect{25, 35, 37, 43}));
    EXPECT_EQ(first->getBounds(box), shown.bounds);

    // Picked, in the marker's click mode, where the clone's rectangle lies in
    // the marker's drawn space.
    first->clickMode = 1;
    // The turn and the aspect are undone so that world distances are simply twice the local ones.
    // The marker is drawn again because picking uses the transform of its last draw.
    first->angle = 0.0f;
    first->aspect = 1.0f;
    first->draw();
    IntPoint grab;
    PickResult result;
    // At scale 2 the clone's inclusive edge, local x 5, lies 10 to the right of the marker, and
    // local x 6 lies just outside.
    const float inside[2] = {30.0f + 2 * 5.0f, 40.0f};
    const float outside[2] = {30.0f + 2 * 6.0f, 40.0f};
    EXPECT_TRUE(first->pick(grab, inside, "", result, nullptr));
    // The result names the marker, although the clone's rectangle was tested.
    EXPECT_EQ(result.sprite, first.get());
    EXPECT_FALSE(first->pick(grab, outside, "", result, nullptr));

    first->update();
    EXPECT_EQ(static_cast<UpdatingSprite*>(clone)->updates, 1);
    EXPECT_EQ(shown.updates, 0);
}

TEST_F(MarkerSpriteTest, MarkingAMarkerShowsItsSpriteAndTheSameSpriteKeepsTheClone)
{
    auto first = marker(0, 0);
    auto second = marker(0, 0);
    first->setMarked(&shown);
    Sprite* clone = cloneOf(*first);
    first->setMarked(&shown);
    EXPECT_EQ(cloneOf(*first), clone) << "already shown";

    // The marker given here is replaced by the sprite it marks, so no chain of markers arises.
    second->setMarked(first.get());
    EXPECT_EQ(second->marked, &shown);
    ASSERT_NE(cloneOf(*second), nullptr);
    EXPECT_NE(cloneOf(*second), clone) << "a clone of its own";
    second->setMarked(first.get());
    second->setMarked(&shown);
    EXPECT_EQ(second->marked, &shown);

    second->setMarked(nullptr);
    EXPECT_EQ(second->marked, nullptr);
    EXPECT_EQ(cloneOf(*second), nullptr);

    std::unique_ptr<Sprite> copy(first->clone(nullptr));
    auto* copied = dynamic_cast<MarkerSprite*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->marked, nullptr) << "a clone of a marker shows nothing";
    EXPECT_EQ(copied->hitTarget, nullptr);
    EXPECT_EQ(copied->kindId(), first->kindId());
}

TEST_F(MarkerSpriteTest, ThePointerStateOfTheMarkerIsMirroredOntoTheClone)
{
    auto first = marker(0, 0);
    first->setMarked(&shown);
    Sprite* clone = cloneOf(*first);

    first->hoverEnter();
    EXPECT_EQ(clone->hoverCount, 1);
    // The second press does not change the marker's state, so the clone is not pressed again and a
    // count of 1 is enough to match.
    first->pressStart(IntPoint{}, nullptr);
    first->pressStart(IntPoint{}, nullptr);
    EXPECT_EQ(clone->pressCount, 1) << "mirrored at the marker's state changes only";
    first->pressEnd();
    first->pressEnd();
    EXPECT_EQ(clone->pressCount, 0);
    // Writing the field passes nothing on by itself. The clone gets it with the state change that
    // setEnabled causes.
    first->selected = true;
    first->setEnabled(false);
    EXPECT_FALSE(clone->enabled);
    EXPECT_TRUE(clone->selected);
    first->hoverLeave();
    EXPECT_EQ(clone->hoverCount, 0);

    // A new clone takes the state at the next change.
    first->hoverEnter();
    first->pressStart(IntPoint{}, nullptr);
    // Declared after the marker and so destroyed before it, while still marked; the marker has to
    // forget it then.
    UpdatingSprite next("next");
    first->setMarked(&next);
    Sprite* fresh = cloneOf(*first);
    // A new clone starts unpressed even though the marker is held down, until stateChanged passes
    // the whole state on, including the disabled state set earlier.
    EXPECT_EQ(fresh->pressCount, 0);
    first->stateChanged();
    EXPECT_EQ(fresh->pressCount, 1);
    EXPECT_EQ(fresh->hoverCount, 1);
    EXPECT_FALSE(fresh->enabled);
}

TEST_F(MarkerSpriteTest, AMarkedSpriteThatIsDestroyedIsForgottenAndTheCloneStays)
{
    auto first = marker(0, 0);
    auto second = marker(0, 0);
    // Made on the heap so that it can be destroyed while the marker still refers to it.
    auto* doomed = new UpdatingSprite("doomed");
    first->setMarked(doomed);
    Sprite* clone = cloneOf(*first);
    delete doomed;
    EXPECT_EQ(first->marked, nullptr);
    // The clone is a sprite of its own, so it outlives its source and remains on show.
    EXPECT_EQ(cloneOf(*first), clone);
    second->setMarked(first.get());
    EXPECT_EQ(second->marked, nullptr) << "nothing destroyed is passed on";
    EXPECT_EQ(cloneOf(*second), nullptr);

    first->setMarked(&shown);
    EXPECT_EQ(first->marked, &shown);
    // The sprites still alive are destroyed after the marker. If it were still listening, those
    // destructions would call into freed memory.
    first.reset();
    UpdatingSprite later("later");
    EXPECT_EQ(shown.updates, 0) << "a destroyed marker listens no more";
}

} // namespace
} // namespace kesto
