// The modifier base: the registry, the shapes in the test sprite's image
// space, and the control sprite that sizes and turns them.

#include "particles/water_pool_modifier.h"
#include "tests/particles/modifier_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

using ParticleModifierTest = ModifierTest;

// Each row attaches one trigger to an owner at 100, 100 and tests a single point given as an
// offset from that sprite. For the circle and the rect a point exactly on the edge is outside: the
// plain trigger holds 79 and drops 80, so its radius is 80.
TEST_F(ParticleModifierTest, ShapesHoldThePointsStrictlyInsideAroundTheTestSprite)
{
    struct Row {
        const char* element;
        float x;
        float y;
        bool inside;
    };
    // A rect's width and height are measured from the centre to each side: width 10 holds x = 9
    // and drops x = 10, height 5 holds y = -4 and drops y = 5. The bounds include their edge, so
    // the corner 20, -20 is inside and 21 is not. The shape words r, PO and x hold not even the
    // centre.
    const Row rows[] = {
        {"<trigger/>", 79.0f, 0.0f, true},
        {"<trigger/>", 80.0f, 0.0f, false},
        {"<trigger/>", 0.0f, -79.5f, true},
        {"<trigger shape=\"Circle\" radius=\"10\"/>", 9.0f, 0.0f, true},
        {"<trigger shape=\"circle\" radius=\"10\"/>", 0.0f, 10.0f, false},
        {"<trigger shape=\"rect\" width=\"10\" height=\"5\"/>", 9.0f, -4.0f, true},
        {"<trigger shape=\"rect\" width=\"10\" height=\"5\"/>", 10.0f, 0.0f, false},
        {"<trigger shape=\"rect\" width=\"10\" height=\"5\"/>", 0.0f, 5.0f, false},
        {"<trigger shape=\"r\"/>", 0.0f, 0.0f, false},
        {"<trigger shape=\"point\"/>", 0.0f, 0.0f, false},
        {"<trigger shape=\"PO\"/>", 0.0f, 0.0f, false},
        {"<trigger shape=\"emitter\"/>", 0.0f, 0.0f, false},
        {"<trigger shape=\"x\"/>", 0.0f, 0.0f, false},
        {"<trigger shape=\"\"/>", 0.0f, 0.0f, false},
        // The bounds test the mask rectangle (-20..20); the hit-tested
        // bounds the sprite's click mode, here the bounds too.
        {"<trigger shape=\"bounds\"/>", 20.0f, -20.0f, true},
        {"<trigger shape=\"bounds\"/>", 21.0f, 0.0f, false},
        {"<trigger shape=\"pixel\" tightness=\"2\"/>", 0.0f, 0.0f, true},
        {"<trigger shape=\"pixel\"/>", 30.0f, 0.0f, false},
    };
    TestSprite* owner = placed(room, "owner", 100.0f, 100.0f);
    owner->maskRect = {-20, 20, -20, 20};
    owner->clickMode = 1;
    for (const Row& row : rows) {
        ParticleModifier* modifier = attached(owner, row.element);
        ASSERT_NE(modifier, nullptr) << row.element;
        // The refresh is what chooses the test sprite, so until it has run even the owner's own
        // centre counts as outside.
        EXPECT_FALSE(modifier->isInside(100.0f, 100.0f)) << row.element << ": no test sprite before a refresh";
        owner->refreshAttached();
        EXPECT_EQ(modifier->isInside(100.0f + row.x, 100.0f + row.y), row.inside)
            << row.element << " at " << row.x << ", " << row.y;
        // Taking the row's record off again leaves one modifier at a time on the owner, so the
        // next refresh works on the next row's trigger alone.
        owner->detach(owner->attached.back());
    }
}

TEST_F(ParticleModifierTest, ShapesFollowTheDrawnRotationAndScale)
{
    TestSprite* owner = placed(room, "owner", 100.0f, 100.0f);
    // Turned a quarter and drawn twice as large: the local x axis points
    // down the screen.
    owner->drawnTransform = {100.0f, 100.0f, 2.0f, 0.0f, 1.0f};
    ParticleModifier* modifier = attached(owner, "<trigger shape=\"rect\" width=\"10\" height=\"2\"/>");
    owner->refreshAttached();
    // The offset 0, 18 is halved by the scale and turned back to 9, 0 in local space, inside the
    // width of 10. The next point's offset 18, 0 becomes 0, -9, far past the height of 2. Were the
    // rotation left out, the two results would swap.
    EXPECT_TRUE(modifier->isInside(100.0f, 118.0f));
    EXPECT_FALSE(modifier->isInside(118.0f, 100.0f));

    // Without a drawn transform the world point is taken as it is.
    TestSprite* undrawn = addSprite(room, "undrawn");
    ParticleModifier* plain = attached(undrawn, "<trigger radius=\"5\"/>");
    undrawn->refreshAttached();
    // The owner is not drawn in this test, so 3, 0 is measured against the radius of 5 directly,
    // with no offset or scale taken off first.
    EXPECT_TRUE(plain->isInside(3.0f, 0.0f));
    EXPECT_FALSE(plain->isInside(100.0f, 100.0f));
}

TEST_F(ParticleModifierTest, TheControlSpriteSizesTurnsAndWithTestControlHoldsTheShape)
{
    TestSprite* owner = placed(room, "owner", 100.0f, 100.0f);
    TestSprite* control = placed(room, "control", 300.0f, 300.0f);
    control->bounds = {-30, 30, -10, 10};
    control->scale = 2.0f;
    control->angle = 0.5f;
    // The modifiers know their control only by the name given to attached, and a refresh looks
    // that name up among the owner's records.
    owner->bindSprite(room, control, "knob");

    ParticleModifier* follows = attached(owner, "<trigger radius=\"10\" test_control=\"1\"/>", "knob");
    ParticleModifier* stays = attached(owner, "<trigger radius=\"10\"/>", "knob");
    owner->refreshAttached();
    // The control reaches 30 to each side and is scaled by 2, which gives 60. This replaces the
    // radius of 10 from the element; the height would have given only 20.
    EXPECT_FLOAT_EQ(follows->radius, 60.0f);
    EXPECT_FLOAT_EQ(follows->angle, 0.5f);
    EXPECT_EQ(follows->testSprite.get(), control);
    // The point lies 5 from the control but well over 200 from the owner, so it can be inside only
    // if the shape has moved to the control. Without test_control the shape stays on the owner, as
    // the next two checks show.
    EXPECT_TRUE(follows->isInside(305.0f, 300.0f));
    EXPECT_EQ(stays->testSprite.get(), owner);
    EXPECT_TRUE(stays->isInside(105.0f, 100.0f));

    // The binding gone, the values fall back.
    owner->detachNamed("knob");
    owner->refreshAttached();
    // The fallback is the default of 80, not the 10 written in the element: once a control is
    // named, the element's radius does not come back when the binding goes.
    EXPECT_FLOAT_EQ(follows->radius, 80.0f);
    EXPECT_FLOAT_EQ(follows->angle, 0.0f);
    EXPECT_EQ(follows->testSprite.get(), owner);

    // A control name that names a record other than a sprite binding gives
    // no control sprite.
    owner->bindLayer(room, "layer");
    ParticleModifier* layerControl = attached(owner, "<trigger test_control=\"1\"/>", "layer");
    // A radius that is neither the default nor the element's shows that the refresh itself writes
    // the 80, and that it was not merely left from creation.
    layerControl->radius = 5.0f;
    owner->refreshAttached();
    EXPECT_FLOAT_EQ(layerControl->radius, 80.0f);
    EXPECT_EQ(layerControl->testSprite.get(), owner);

    // A destroyed control sprite is no test sprite between refreshes.
    ParticleModifier* onControl = attached(owner, "<trigger test_control=\"1\"/>", "knob2");
    TestSprite* second = placed(room, "second", 50.0f, 50.0f);
    // The binding is made after the modifier that names it, which works because the name is looked
    // up at the refresh and not when the modifier is attached.
    owner->bindSprite(room, second, "knob2");
    owner->refreshAttached();
    ASSERT_EQ(onControl->testSprite.get(), second);
    // The sprite is taken out of the room before it is deleted by hand, and no refresh follows.
    // The point tested next was the sprite's centre, so only noticing the deletion can make it
    // outside.
    room->removeSprite(second);
    delete second;
    EXPECT_FALSE(onControl->isInside(50.0f, 50.0f));
}

// Ignores its arguments and makes another type than laterCreator, so that a cast to WaterPool
// tells which of the two the registry called.
std::unique_ptr<ParticleModifier> earlierCreator(SpriteContainer*, Sprite*, const std::string&, const XmlElement&)
{
    return std::make_unique<CountingModifier>();
}

std::unique_ptr<ParticleModifier> laterCreator(SpriteContainer* container, Sprite* owner, const std::string& control,
                                               const XmlElement& element)
{
    return std::make_unique<particleModifiers::WaterPool>(container, owner, control, element);
}

TEST_F(ParticleModifierTest, TheRegistryCreatesByKeywordAndTheLaterRegistrationWins)
{
    TestSprite* owner = placed(room, "owner", 0.0f, 0.0f);
    for (const char* keyword : {"arrow", "attract", "block", "collect_if", "collector", "container", "force", "speed",
                                "particle_character", "repel", "transition_display", "trigger", "water_pool"})
        EXPECT_NE(attached(owner, "<" + std::string(keyword) + "/>"), nullptr) << keyword;
    // Taken after the known keywords are attached, so the comparison below sees only what the
    // unknown one does.
    std::size_t records = owner->attached.size();
    EXPECT_EQ(attached(owner, "<fountain/>"), nullptr);
    EXPECT_EQ(owner->attached.size(), records) << "an unknown keyword attaches nothing";

    int first = registerParticleModifier("test_twice", earlierCreator);
    int second = registerParticleModifier("test_twice", laterCreator);
    // Both calls return the same value because a keyword already present has its creator replaced
    // and no second entry is added.
    EXPECT_EQ(first, second) << "the replacement leaves the registry's size";
    EXPECT_NE(dynamic_cast<particleModifiers::WaterPool*>(attached(owner, "<test_twice/>")), nullptr);

    // The record owns the modifier and gives it back when detached.
    AttachedObject* record = owner->attached.back();
    // The number fits the fifteenth element tried here: thirteen keywords, the refused fountain,
    // then test_twice. A keyword added to the loop above shifts it.
    EXPECT_EQ(record->name, "modifier15");
    EXPECT_TRUE(owner->detach(record));
}

} // namespace
} // namespace kesto::test
