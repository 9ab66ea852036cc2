// A sprite glued to an attach point of a flipbook sprite: where it is kept,
// what attaches nothing, and when the record lets go.

#include "actions/character_actions.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kesto {
namespace {

// A flipbook of one page whose attach points lie at the given places.
SharedPtr<Flipbook> flipbookWithPoints(std::vector<std::string> names, std::vector<KestoPoint> points)
{
    // Attach point names and a page's points run in parallel: the name at index i belongs to the
    // point at index i, so both lists need the same length. The flipbook has a single page, so
    // page 0 is the one to fill.
    SharedPtr<Flipbook> flipbook = test::flipbookOfPages(1);
    flipbook->attachPointNames = std::move(names);
    flipbook->pages[0].points = std::move(points);
    return flipbook;
}

// The registrations and hooks come first, because the lists played by run() need the action and
// sprite kinds to be known. The wheel stands at (100, 100) with its rim 20 right and 10 down of
// it, and the numbers in the tests build on that.
class TrackPointTest : public test::SceneTest {
protected:
    TrackPointTest()
    {
        test::registerTestActions();
        registerSpriteKinds();
        registerCharacterActions();
        connectWatchedHooks();
        connectActionRunHooks();
        room = loadedContainer("room");
        wheel = new FlipbookSprite(nullptr);
        wheel->name = "wheel";
        wheel->location = {100.0f, 100.0f};
        wheel->setFlipbook(flipbookWithPoints({"hub", "rim"}, {{0.0f, 0.0f}, {20.0f, 10.0f}}), 0, 0);
        room->addSprite(wheel, nullptr);
        rider = addSprite(room, "rider");
    }
    // Runs before the destructor of SceneTest, so no action run started by a test is left going
    // while the scene is taken down.
    ~TrackPointTest() override { stopAllActionRuns(); }

    void run(std::string_view actions)
    {
        runActionList(Context{room, nullptr, nullptr}, nullptr, nullptr, test::listFromText(std::string(actions)),
                      nullptr);
    }

    SpriteContainer* room = nullptr;
    FlipbookSprite* wheel = nullptr;
    Sprite* rider = nullptr;
};

TEST_F(TrackPointTest, TheSpriteIsKeptOnThePointOrTheTargetsOrigin)
{
    run(R"(<track_point sprite="rider" target="wheel" attach_point="rim" name="glue"/>)");
    AttachedObject* glue = rider->findAttached("glue");
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue->typeId, actions::TrackPoint::attachmentTypeId());
    // The rider is placed by the refresh, which the tests call by hand: 100 + 20 = 120 across and
    // 100 + 10 = 110 down.
    rider->refreshAttached();
    EXPECT_FLOAT_EQ(rider->location.x, 120.0f);
    EXPECT_FLOAT_EQ(rider->location.y, 110.0f);
    // The offset is added to where the wheel is at the time of the refresh, not where it was when
    // glued: 50 + 20 and 60 + 10 both give 70.
    wheel->location = {50.0f, 60.0f};
    rider->refreshAttached();
    EXPECT_FLOAT_EQ(rider->location.x, 70.0f);
    EXPECT_FLOAT_EQ(rider->location.y, 70.0f);

    // The next record has another name, so this one has to go first or two records would both
    // place the rider.
    rider->detachNamed("glue");
    run(R"(<track_point sprite="rider" target="wheel" name="origin"/>)");
    rider->refreshAttached();
    EXPECT_FLOAT_EQ(rider->location.x, 50.0f);
    EXPECT_FLOAT_EQ(rider->location.y, 60.0f);
}

TEST_F(TrackPointTest, WhatIsNotThereAttachesNothing)
{
    addSprite(room, "stone");
    // In order: a point the flipbook lacks, a target that is no flipbook sprite (refused even
    // though no point is named), an unknown sprite to move, and an unknown target.
    run(R"(<track_point sprite="rider" target="wheel" attach_point="axle" name="a"/>)"
        R"(<track_point sprite="rider" target="stone" name="b"/>)"
        R"(<track_point sprite="nobody" target="wheel" name="c"/>)"
        R"(<track_point sprite="rider" target="nowhere" name="d"/>)");
    EXPECT_TRUE(rider->attached.empty());
}

TEST_F(TrackPointTest, TheRecordLetsGoWhenThePointOrTheTargetGoes)
{
    run(R"(<track_point sprite="rider" target="wheel" attach_point="rim" name="glue"/>)");
    // The rim has a new offset in the second flipbook, and the record follows it without being
    // made again: 100 - 20 = 80 and 100 + 5 = 105.
    wheel->setFlipbook(flipbookWithPoints({"spoke", "rim"}, {{0.0f, 0.0f}, {-20.0f, 5.0f}}), 0, 0);
    rider->refreshAttached();
    ASSERT_NE(rider->findAttached("glue"), nullptr) << "another flipbook with the point";
    EXPECT_FLOAT_EQ(rider->location.x, 80.0f);
    EXPECT_FLOAT_EQ(rider->location.y, 105.0f);

    wheel->setFlipbook(flipbookWithPoints({"spoke"}, {{0.0f, 0.0f}}), 0, 0);
    rider->refreshAttached();
    EXPECT_EQ(rider->findAttached("glue"), nullptr);

    // Without an attach point the record doesn't depend on the flipbook, so here it is the loss of
    // the wheel itself that ends it.
    run(R"(<track_point sprite="rider" target="wheel" name="glue"/>)");
    ASSERT_NE(rider->findAttached("glue"), nullptr);
    // Taken out of the room before it is deleted, so that the room keeps no pointer to a dead
    // sprite. The refresh afterwards has to drop the record without a living target.
    room->removeSprite(wheel);
    delete wheel;
    rider->refreshAttached();
    EXPECT_EQ(rider->findAttached("glue"), nullptr);
}

} // namespace
} // namespace kesto
