// A container loading its own files over the ticks, from data built with
// kesto-pack: the sprite file ".kel" with its sprites, the sprite points
// ".ked", then its document; and what happens when a file is missing, empty
// or damaged.

#include "core/clock.h"
#include "core/element_registries.h"
#include "core/file_loader.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/region_sprite.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_container.h"
#include "tests/support/test_picture.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// Loads containers from packed archives and checks, tick by tick, what their files add. A test
// packs its files, puts a container on the layer stack and drives it with LayerStack::updateAll,
// reading loadState on the way: 1 while the sprite file is awaited, 2 while the points are, 3 once
// the container's own files are done. The mounted archives and the stack are shared by the whole
// program, so files are packed before the first tick and both are cleared after each test.
class ContainerLoadTest : public ::testing::Test {
protected:
    ContainerLoadTest()
    {
        folder.enter();
        registerSpriteKinds();
        test::TestPicture::registerKind();
    }
    ~ContainerLoadTest() override
    {
        // This body runs before the folder member is destroyed, so the containers go and the
        // archives are unmounted while the files still exist.
        LayerStack::shutdown();
        FileLoader::unmountAll();
    }

    void pack(const test::DataFiles& files)
    {
        // ASSERT_TRUE returns from pack alone: after a failed build nothing is mounted, and the
        // calling test carries on to its own checks.
        ASSERT_TRUE(test::buildArchive(folder, "kesto_win/1.aeg", files));
        FileLoader::mountArchives();
    }

    // A container of the name on the stack, with a document of its own.
    static test::TestContainer* container(const std::string& name)
    {
        // It has to be on the stack because updateAll is what steps the load; no test here calls
        // loadStep itself.
        auto* made = new test::TestContainer(baseElementRegistry(), name, true);
        LayerStack::insert(made, nullptr);
        return made;
    }

    // Ticks until the container has loaded; the number of ticks, or -1 when
    // it was still loading after 100.
    static int ticksToLoad(SpriteContainer* loading)
    {
        // The tick comes before the check, so a container that has already loaded still gives 1.
        // The result is never 0, and callers test for more than 0 to tell success from -1.
        for (int tick = 1; tick <= 100; ++tick) {
            LayerStack::updateAll();
            if (!loading->isLoading())
                return tick;
        }
        return -1;
    }

    test::TempFolder folder;
};

// Of the five elements four become sprites: index 0 is the door, 1 and 2 are the twins and 3 is
// the nameless region.
constexpr const char* kRoomSprites =
    "<layer version=\"1\" block_hit_test=\"1\" clock=\"room clock\">"
    "<region name=\"door\" left=\"10\" right=\"31\" top=\"0\" bottom=\"11\"/>"
    "<test_picture name=\"twin\" x=\"20\" y=\"20\" right=\"10\" bottom=\"10\" red=\"255\"/>"
    "<unknown_kind name=\"ghost\"/>"
    "<test_picture name=\"twin\" x=\"60\" y=\"20\" right=\"10\" bottom=\"10\" green=\"255\" clock=\"own clock\"/>"
    "<region right=\"5\" bottom=\"5\" filter_click_mask=\"grow\"/>"
    "</layer>";

TEST_F(ContainerLoadTest, ASpriteFilePointsAndDocumentLoadOverSeveralTicks)
{
    pack({{"kesto_win/room/room.kel", kRoomSprites},
          {"kesto_win/room/room.ked",
           "<points><sprite name=\"door\"><point x=\"1\" y=\"2\"/><point x=\"3\"/></sprite>"
           "<sprite name=\"nobody\"><point x=\"9\" y=\"9\"/></sprite></points>"},
          {"kesto_win/room/room.kls", "<layer red=\"0\" green=\"0\" blue=\"255\"/>"}});
    test::TestContainer* room = container("room");
    int starts = 0;
    // Set before the first tick, so that the count covers the entire load.
    room->startActions = test::countingList(&starts);

    LayerStack::updateAll();
    EXPECT_EQ(room->loadState, 1) << "the sprite file is requested";
    EXPECT_TRUE(room->sprites.empty());
    LayerStack::updateAll();
    EXPECT_EQ(room->loadState, 2) << "the sprites are made and the points requested";
    EXPECT_EQ(room->sprites.size(), 4u) << "the unknown kind is skipped";
    EXPECT_EQ(starts, 0);
    int more = ticksToLoad(room);
    EXPECT_GT(more, 0);
    EXPECT_EQ(room->loadState, 3);
    EXPECT_EQ(starts, 1) << "the start actions run once everything has loaded";

    EXPECT_EQ(room->version, 1u);
    EXPECT_TRUE(room->blockHitTest);
    EXPECT_EQ(room->backgroundColor, 0xFF0000FFu) << "from the document's root";
    EXPECT_EQ(room->clock, Clock::get("room clock"));

    // A version 1 document gives right and bottom one too far: the door is
    // the rectangle 10..30 x 0..10.
    auto* door = dynamic_cast<RegionSprite*>(room->findSprite("door"));
    ASSERT_NE(door, nullptr);
    // The location is the centre of the rectangle, ((10 + 30) / 2, (0 + 10) / 2) = (20, 5), and
    // the bounds are relative to it: 10 - 20 = -10, 30 - 20 = 10 and 10 - 5 = 5.
    EXPECT_FLOAT_EQ(door->location.x, 20.0f);
    EXPECT_FLOAT_EQ(door->location.y, 5.0f);
    EXPECT_EQ(door->bounds.left, -10);
    EXPECT_EQ(door->bounds.right, 10);
    EXPECT_EQ(door->bounds.bottom, 5);
    EXPECT_EQ(door->clock, room->clock);
    // The second point gives no y, which reads as 0.
    EXPECT_EQ(door->points, (std::vector<IntPoint>{{1, 2}, {3, 0}}));

    Sprite* first = room->sprites[1];
    Sprite* later = room->sprites[2];
    EXPECT_EQ(first->name, "twin");
    EXPECT_EQ(room->findSprite("twin"), later) << "the later of two sprites of one name";
    EXPECT_EQ(later->clock, Clock::get("own clock"));
    // This region gives filter_click_mask but no click_mode, and still ends up with a click mode.
    EXPECT_EQ(room->sprites[3]->clickMode, 1);

    test::RecordingRenderer device;
    room->setBackground(nullptr, 100, 100);
    room->draw(nullptr);
    // Quad 0 is the fill, then come the twins in file order, red before green; the two regions add
    // no quad. A lookup by name reaches just the later twin, while drawing goes through both.
    ASSERT_EQ(device.quads.size(), 3u) << "the fill and both sprites of one name";
    EXPECT_EQ(device.quads[1].color, 0xFFFF0000u);
    EXPECT_EQ(device.quads[2].color, 0xFF00FF00u);
}

TEST_F(ContainerLoadTest, PointsOfAnUnknownSpriteGoToTheDefaultSprite)
{
    pack({{"kesto_win/hero/hero.kel", "<character/>"},
          {"kesto_win/hero/hero.ked", "<points><sprite name=\"nobody\"><point x=\"9\" y=\"8\"/></sprite></points>"}});
    test::TestContainer* hero = container("hero");
    test::TestSprite body("");
    // The name of body is empty, so points for "nobody" can reach it only through its role as
    // default sprite, which has to be given before the points are read.
    hero->defaultSprite = &body;
    ASSERT_GT(ticksToLoad(hero), 0);
    EXPECT_EQ(body.points, (std::vector<IntPoint>{{9, 8}}));
}

TEST_F(ContainerLoadTest, MissingEmptyAndDamagedFilesStillLoad)
{
    pack({{"kesto_win/bare/bare.kel", "<layer/>"},
          {"kesto_win/bare/bare.ked", "<points>"},
          {"kesto_win/broken/broken.kel", "<layer><region"}});
    test::TestContainer* missing = container("missing");
    LayerStack::updateAll();
    EXPECT_EQ(missing->loadState, 3) << "no sprite file: nothing of its own to load";
    EXPECT_EQ(missing->version, 0u);

    test::TestContainer* bare = container("bare");
    // The first tick requests the sprite file, the second reads it and requests the points.
    LayerStack::updateAll();
    LayerStack::updateAll();
    EXPECT_EQ(bare->loadState, 2) << "without sprites it goes straight on to the points";
    EXPECT_EQ(bare->version, 1u) << "a missing version is 1";
    EXPECT_GT(ticksToLoad(bare), 0) << "points that do not parse are skipped";

    // The text stops inside a tag and there is no points file; the load must end all the same.
    test::TestContainer* broken = container("broken");
    EXPECT_GT(ticksToLoad(broken), 0);
    EXPECT_TRUE(broken->sprites.empty());
}

TEST_F(ContainerLoadTest, UnloadingCancelsTheRequestTheLoadWaitsOn)
{
    pack({{"kesto_win/room/room.kel", kRoomSprites}, {"kesto_win/room/room.ked", "<points/>"}});
    test::TestContainer* room = container("room");
    LayerStack::updateAll();
    ASSERT_EQ(room->loadState, 1);
    // Unloaded between the request and the read, while the request is still outstanding. The
    // failed fetch below shows that nothing is pending for the path any more.
    room->unload();
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(FileLoader::fetch("kesto_win\\room\\room.kel", &raw, &data, &size), kLoadFailed);
    LayerStack::remove(room);

    test::TestContainer* again = container("room");
    LayerStack::updateAll();
    LayerStack::updateAll();
    ASSERT_EQ(again->loadState, 2);
    // State 2 waits on the points file, so this covers the second request as the unload above
    // covered the first.
    again->releaseLoadFiles();
    EXPECT_EQ(FileLoader::fetch("kesto_win\\room\\room.ked", &raw, &data, &size), kLoadFailed);
}

} // namespace
} // namespace kesto
