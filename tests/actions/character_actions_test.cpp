// The character actions run from documents: characters added through the
// start-up listener, walks, teleports, showing, hiding and animations queued
// on them, the links of the navigation network switched, and the particle
// coupling set.

#include "actions/character_actions.h"
#include "actions/control_actions.h"
#include "core/event.h"
#include "scene/characters/character_events.h"
#include "scene/characters/navigation_network.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "tests/support/character_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Marks = std::vector<std::string>;

// Runs character actions as XML text against a room with the sprites a, b, c and d, then checks
// the character, the navigation network or the event arguments they changed. Most character
// actions here just queue a command, so tests look at the queue first and then tick until the
// character has emptied it. Marks logged by small action lists show which follow-up list ran.
class CharacterActionsTest : public test::CharacterScene {
protected:
    CharacterActionsTest() { registerCharacterActions(); }

    // The context holds the room but no sprite and no pointer, so an action has just the layer to
    // fall back on when its element names nothing.
    void runInRoom(std::string_view actions)
    {
        runActionList(Context{room, nullptr, nullptr}, nullptr, nullptr, test::listFromText(std::string(actions)),
                      nullptr);
    }
    static bool isNear(KestoPoint point, const Sprite* sprite)
    {
        // A distance below one unit counts as arrived, so tests don't depend on exact float
        // positions.
        return std::hypot(point.x - sprite->location.x, point.y - sprite->location.y) < 1.0f;
    }
    // The weight of the edge between the two sprites; -1 without one.
    int edgeWeight(const Sprite* from, const Sprite* to) const
    {
        // Several edges can start at one sprite, so the whole range under that key is searched for
        // the target. The cast is needed because the key type is a non-const pointer; the sprite
        // is not changed.
        auto [first, last] = room->navigationNetworkPtr->edges.equal_range(const_cast<Sprite*>(from));
        for (auto edge = first; edge != last; ++edge)
            if (edge->second.to == to)
                return static_cast<int>(edge->second.weight);
        return -1;
    }
};

TEST_F(CharacterActionsTest, AWalkWithoutListsStillWalksAndANamedListRunsOnArrival)
{
    Character* hero = addHero(a, {"idle", "move"}, 10.0f);
    // An unknown character or an unknown target queues nothing, so the hero stays where it is.
    runInRoom(R"(<walk_to character="nobody" target="c"/><walk_to character="hero" target="nowhere"/>)");
    EXPECT_TRUE(hero->walkQueue.empty());

    runInRoom(R"(<walk_to character="hero" target="c"/>)");
    ASSERT_TRUE(tickUntil([&] { return hero->walkQueue.empty(); }));
    // On arrival the target sprite becomes the character's anchor.
    EXPECT_EQ(hero->anchor.get(), c);
    EXPECT_TRUE(isNear(hero->getLocation(), c));
    EXPECT_TRUE(markLog().empty());

    room->actionLists["home"] = test::markingList("home");
    // The room has no list called "lost". The walk is not interrupted, and the one mark comes from
    // "home".
    runInRoom(R"(<walk_to character="hero" target="a" arrived_actions="home" interrupted_actions="lost"/>)");
    ASSERT_TRUE(tickUntil([&] { return hero->walkQueue.empty(); }));
    EXPECT_EQ(markLog(), (Marks{"home"}));
}

TEST_F(CharacterActionsTest, ATwoWayLinkIsSwitchedInBothDirectionsWithItsWeight)
{
    // The direct way from a to c costs 3, the way over b costs 5 + 5 = 10, so the bridge is taken
    // while it is on. Each link is written once, from one end, but works both ways.
    test::ParsedDocument network(R"(<navigation_network>)"
                                 R"(<n name="a"><l sprite="b" weight="5"/><l sprite="c" name="bridge" weight="3"/></n>)"
                                 R"(<n name="b"><l sprite="c" weight="5"/></n>)"
                                 R"(</navigation_network>)");
    room->navigationNetworkPtr = std::make_unique<NavigationNetwork>(network.get(), room);
    NavigationNetwork& links = *room->navigationNetworkPtr;
    ASSERT_EQ(links.nextStep(a, c), c);

    // No layer is written, so the link is looked up in the run's own layer, the room.
    runInRoom(R"(<disable_navigation_link link="bridge"/>)");
    EXPECT_EQ(edgeWeight(a, c), -1);
    EXPECT_EQ(edgeWeight(c, a), -1);
    // With the bridge gone the dearer way over b is left, in both directions.
    EXPECT_EQ(links.nextStep(a, c), b);
    EXPECT_EQ(links.nextStep(c, a), b);

    runInRoom(R"(<enable_navigation_link link="bridge" layer="room"/>)");
    // The weight 3 must survive the switching off. An edge restored with another weight could
    // change which way is shortest.
    EXPECT_EQ(edgeWeight(a, c), 3);
    EXPECT_EQ(edgeWeight(c, a), 3);
    EXPECT_EQ(links.nextStep(a, c), c);

    // A layer without a network, and an unknown link, change nothing.
    runInRoom(R"(<disable_navigation_link link="moat"/><disable_navigation_link layer="nowhere" link="bridge"/>)");
    EXPECT_EQ(edgeWeight(a, c), 3);
}

TEST_F(CharacterActionsTest, TeleportShowHideAndAnimationsAreQueuedOnTheCharacter)
{
    Character* hero = addHero(a, {"idle", "hide", "show", "wave", "wave_se"}, 10.0f);
    runInRoom(R"(<hide_character character="hero"/>)");
    // The action returns before anything is hidden; the character works the queue off in later
    // ticks.
    EXPECT_EQ(hero->showHideQueue.size(), 1u) << "queued, carried out by the character";
    ASSERT_TRUE(tickUntil([&] { return hero->showHideQueue.empty(); }));
    EXPECT_TRUE(hero->bodyHidden);

    runInRoom(R"(<show_character character="hero"/>)");
    ASSERT_TRUE(tickUntil([&] { return hero->showHideQueue.empty(); }));
    EXPECT_FALSE(hero->bodyHidden);

    runInRoom(R"(<teleport character="hero" target="c"/>)");
    EXPECT_EQ(hero->placeQueue.size(), 1u);
    ASSERT_TRUE(tickUntil([&] { return hero->placeQueue.empty(); }));
    EXPECT_TRUE(isNear(hero->getLocation(), c));

    runInRoom(R"(<character_anim character="hero" anim="wave" face_sprite="d"/>)");
    // The entry stays queued while the animation plays, and the turn toward the face sprite
    // already shows after one tick. The hero stands at c because of the teleport above, so d lies
    // to its west.
    EXPECT_EQ(hero->animQueue.size(), 1u);
    tick();
    EXPECT_EQ(hero->heading, 6) << "turned toward d, west of c";
    ASSERT_TRUE(tickUntil([&] { return hero->animQueue.empty(); }));

    runInRoom(R"(<character_anim character="hero" anim="wave"/>)");
    // This has to be an ASSERT, since calling back() on an empty queue is undefined.
    ASSERT_EQ(hero->animQueue.size(), 1u);
    EXPECT_EQ(hero->animQueue.back().faceSprite.get(), nullptr);
}

TEST_F(CharacterActionsTest, ThePhysicsActionSetsTheParticleFlag)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    EXPECT_FALSE(hero->particleDriven) << "clear when created";
    runInRoom(R"(<character_physics character="hero" particle="1"/>)");
    EXPECT_TRUE(hero->particleDriven);
    // Leaving out the attribute counts as 0, so the flag is cleared and not kept.
    runInRoom(R"(<character_physics character="hero"/>)");
    EXPECT_FALSE(hero->particleDriven);
}

TEST_F(CharacterActionsTest, AddingACharacterHandsTheListenerItsAnchorAndContainer)
{
    std::vector<EventAddCharacterArgListType> asked;
    // This listener is added beside the start-up one and copies the arguments for later checks. It
    // refers to a local vector, so it must be disconnected before the test returns.
    int connection = Event<EventAddCharacterArgListType>::connect(
        [&](const EventAddCharacterArgListType& args) { asked.push_back(args); });
    // The three elements cover no place at all, a layer alone, and a sprite together with an
    // unknown layer. The last string needs the X delimiter because its text contains a bracket
    // followed by a quote, which would end a plain raw string.
    runInRoom(R"(<add_character character="ghost"/>)"
              R"(<add_character character="guest" layer="room" bind_name="seat"/>)"
              R"X(<add_character character="walker" sprite="b" layer="nowhere" bind_name="(layer)"/>)X");
    Event<EventAddCharacterArgListType>::disconnect(connection);

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].name, "ghost");
    EXPECT_EQ(asked[0].sprite, nullptr);
    EXPECT_EQ(asked[0].container, nullptr);
    EXPECT_EQ(asked[1].sprite, nullptr);
    EXPECT_EQ(asked[1].container, room);
    EXPECT_EQ(asked[1].bindName, "seat");
    EXPECT_EQ(asked[2].sprite, b) << "the sprite before the layer";
    // The layer "nowhere" does not exist; the container is the layer in which sprite b was found.
    EXPECT_EQ(asked[2].container, room);
    // "(layer)" is an expression and becomes the layer's name, "room".
    EXPECT_EQ(asked[2].bindName, "room");

    Character* walker = findCharacter("walker");
    ASSERT_NE(walker, nullptr) << "made by the start-up listener";
    EXPECT_EQ(walker->anchor.get(), b);
    EXPECT_EQ(walker->space.get(), room);
    EXPECT_EQ(walker->bindName, "room");
    // The character exists at once, but its body arrives in a later tick.
    ASSERT_TRUE(tickUntil([&] { return walker->body != nullptr; })) << "it loads";
    ASSERT_NE(findCharacter("ghost"), nullptr);
    EXPECT_EQ(findCharacter("ghost")->space.get(), nullptr);
}

TEST_F(CharacterActionsTest, DropTargetsArmTheBodyAndNoTargetsDisarmIt)
{
    // The fixture's constructor registers the character actions; the control actions are added
    // here for set_drop_targets.
    registerControlActions();
    Character* hero = addHero(a, {"idle"}, 10.0f);
    SpriteSet* spots = room->addSpriteSet("spots");
    spots->addSprite(c, room);
    spots->addSprite(d, room);
    // An unknown character must leave the hero's body unarmed.
    runInRoom(R"(<set_drop_targets character="nobody" drop_targets="spots"/>)");
    EXPECT_EQ(hero->body->dragMode, 0);

    runInRoom(R"(<set_drop_targets character="hero" drop_targets="spots" bind_name="rider"/>)");
    ASSERT_EQ(hero->dropTargets.size(), 2u);
    // Targets keep the order of the set, so d, added second, has index 1.
    EXPECT_EQ(hero->dropTargets[1].sprite.get(), d);
    EXPECT_EQ(hero->bindName, "rider");
    // The move bit alone is tested, so other drag bits may be set beside it.
    EXPECT_NE(hero->body->dragMode & kDragMove, 0);

    // Without a set the action undoes the arming: targets, drag mode and the drag-end callback are
    // all cleared.
    runInRoom(R"(<set_drop_targets character="hero"/>)");
    EXPECT_TRUE(hero->dropTargets.empty());
    EXPECT_EQ(hero->body->dragMode, 0);
    EXPECT_FALSE(hero->body->onDragEnd);
}

} // namespace
} // namespace kesto
