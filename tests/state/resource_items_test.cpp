// The resource items of the game data and of resource documents, from
// kesto-pack data: volume groups made once per name, the base elements
// reached through the parent registry, and unknown elements skipped whole.

#include "platform/audio/audio.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/named_lookup.h"
#include "scene/sprites/sprite.h"
#include "games/card_records.h"
#include "state/card_items.h"
#include "state/plane_set.h"
#include "state/towers_of_london.h"
#include "tests/support/layer_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// Walks all the groups and compares the name each one carries, because a lookup by name could not
// reveal a second group of the same name.
int groupsNamed(const std::string& name)
{
    int count = 0;
    for (const auto& entry : volumeGroups())
        count += entry.second.name == name ? 1 : 0;
    return count;
}

// Adds nothing of its own; the packed data, layer loading and scene ticks come from LayerScene.
class ResourceItemsTest : public test::LayerScene {};

TEST_F(ResourceItemsTest, VolumeGroupsBaseElementsAndUnknownItemsInGameDataAndResourceDocuments)
{
    // The order of elements matters. The unknown item sits between two groups of the same name,
    // and the last action list follows both it and the resource layer, so finding "after" shows
    // that reading went on past them. In the extras document the action set stands before the
    // sprite that uses it.
    ASSERT_TRUE(data.pack({{"kesto_win/room/room.kel", "<layer version=\"2\"><test_picture name=\"door\"/></layer>"},
                           {"kesto_win/room/room.kls", "<layer/>"},
                           {"kesto_win/gamedata.kls", "<gamedata>"
                                                      "<volume_group name=\"music\"/>"
                                                      "<unknown_item><action_list name=\"hidden\"/></unknown_item>"
                                                      "<volume_group name=\"music\"/>"
                                                      "<resource_layer resource=\"extras\"/>"
                                                      "<action_list name=\"after\"/>"
                                                      "</gamedata>"},
                           {"kesto_win/extras/extras.kls", "<resources>"
                                                           "<volume_group name=\"voice\"/>"
                                                           "<action_set name=\"glow\"/>"
                                                           "<sprite name=\"room:door\" action_set=\"glow\"/>"
                                                           "</resources>"}}));
    // The room is loaded before the game data is stepped, so that the sprite element for
    // "room:door" in the extras document has a live sprite to act on.
    Layer* room = loadLayer("room", true, true, nullptr);
    ASSERT_GT(test::ticksToLoad(room), 0);
    GameData* gameData = GameData::instance();
    // Steps and ticks alternate until nothing is left to load. The limit of 100 turns a stalled
    // load into a failed check below instead of a test that hangs.
    for (int step = 0; step < 100 && gameData->loadStep(); ++step)
        test::tickScene();
    ASSERT_FALSE(gameData->isLoading());

    EXPECT_EQ(groupsNamed("music"), 1) << "two elements of one name make one group";
    EXPECT_EQ(groupsNamed("voice"), 1) << "a resource document's items";
    EXPECT_FALSE(findActionList("hidden", nullptr)) << "an unknown element is skipped with its children";
    EXPECT_TRUE(findActionList("after", nullptr));
    // The sprite element changes the door that the layer already holds, so it is found under its
    // plain name in the room.
    Sprite* door = room->spritesByName.at("door");
    ASSERT_TRUE(door->actionSet);
    EXPECT_TRUE(door->actionSet == findActionSet("glow", nullptr))
        << "a sprite element of a resource document goes to the base registry";
}

TEST_F(ResourceItemsTest, TheGamesTablesFillFromTheGameDataAndItsResourceDocuments)
{
    // Fills four tables, three straight from the game data and the plane set through a resource
    // document. The repeated card, the jet without attributes and the plane elements beside the
    // jets are there for the checks below.
    ASSERT_TRUE(data.pack({{"kesto_win/gamedata.kls", "<gamedata>"
                                                      "<card_data name=\"hand\"><card name=\"a\"/><card name=\"b\"/>"
                                                      "<card name=\"a\"/></card_data>"
                                                      "<card_deck name=\"starter\"><card name=\"b\"/></card_deck>"
                                                      "<towers_of_london name=\"tol\"><problem id=\"1\" solution=\"3\">"
                                                      "<ball color=\"red\" start=\"2_1\"/></problem></towers_of_london>"
                                                      "<resource_layer resource=\"planes\"/>"
                                                      "</gamedata>"},
                           {"kesto_win/planes/planes.kls", "<resources><plane_set name=\"jets\">"
                                                           "<jet accel=\"2\" max_alt=\"35000\"/><jet/>"
                                                           "<plane sign=\"A1\"/><plane sign=\"B2\"/>"
                                                           "<plane sign=\"C3\"/></plane_set></resources>"}}));
    GameData* gameData = GameData::instance();
    for (int step = 0; step < 100 && gameData->loadStep(); ++step)
        test::tickScene();
    ASSERT_FALSE(gameData->isLoading());

    // Card data keeps document order and repeats, so "a" is listed twice.
    EXPECT_EQ(findCardData("hand"), (std::vector<std::string>{"a", "b", "a"}));
    ASSERT_NE(resourceItems::findDeck("starter"), nullptr);
    EXPECT_EQ(resourceItems::findDeck("starter")->cards, std::vector<std::string>{"b"});
    resourceItems::TowersOfLondon* tol = resourceItems::TowersOfLondon::find("tol");
    ASSERT_NE(tol, nullptr);
    ASSERT_EQ(tol->problems.size(), 1u);
    // The start "2_1" is stored as slot index 1.
    EXPECT_EQ(tol->problems[0].balls.at("red").startSlot, 1u);
    // Only the jet elements become models, and the one without attributes still counts, which
    // makes two.
    const std::vector<PlaneModel>& jets = resourceItems::PlaneSet::planes("jets");
    ASSERT_EQ(jets.size(), 2u);
    // The fields hold converted values, not the numbers in the text: an accel of 2 becomes 10, and
    // a max_alt of 35000 becomes 35.
    EXPECT_EQ(jets[0].accel, 10.0f);
    EXPECT_EQ(jets[0].maxAlt, 35u);
    // The three plane elements go to a separate list of call signs, which is fetched without
    // naming a set.
    EXPECT_EQ(planeCallSigns().size(), 3u);
}

} // namespace
} // namespace kesto
