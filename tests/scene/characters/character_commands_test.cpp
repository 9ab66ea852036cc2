// A character's commands: walks over the navigation network, chases,
// teleports, showing and hiding, animations, their order with each other and
// with the latent actions on the body, and the ends of commands that are
// stale, dragged away or interrupted.

#include "scene/characters/navigation_network.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "tests/support/character_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Log = std::vector<std::string>;

// The log is filled by the marking lists and latent test actions, so tests can wait for a tag and
// then compare the whole order.
bool logged(const std::string& tag)
{
    return std::find(markLog().begin(), markLog().end(), tag) != markLog().end();
}

float distance(KestoPoint p, const Sprite* sprite)
{
    return std::hypot(p.x - sprite->location.x, p.y - sprite->location.y);
}

// Adds to the character scene a way to run latent actions on the body, where they share one order
// with the character's own commands. The tests issue commands, advance the scene by ticks and look
// at the queues, the body and the log.
class CharacterCommandsTest : public test::CharacterScene {
protected:
    // Starts a list about the character and its body (where "(sprite)", and
    // an empty sprite path, name the body).
    void runOnBody(Character* hero, const std::string& children)
    {
        runActionList(Context{hero, hero->body}, nullptr, nullptr, test::listFromText(children), nullptr);
    }
};

TEST_F(CharacterCommandsTest, WalksRunInIssueOrderAlongTheCheapestPath)
{
    Character* hero = addHero(a, {"idle", "move"}, 10.0f);
    hero->walkTo(c, test::markingList("at c"), test::markingList("c interrupted"));
    hero->walkTo(a, test::markingList("at a"), test::markingList("a interrupted"));
    // The second walk waits behind the first instead of replacing it.
    EXPECT_EQ(hero->walkQueue.size(), 2u);

    std::vector<Sprite*> anchors;
    ASSERT_TRUE(tickUntil([&] {
        // Only a change of anchor is recorded, and before the log is checked, so the last anchor
        // is included when the wait ends.
        if (anchors.empty() || anchors.back() != hero->anchor.get())
            anchors.push_back(hero->anchor);
        return logged("at a");
    }));
    EXPECT_EQ(markLog(), (Log{"at c", "at a"}));
    // a - b - c (cost 2) rather than a - d (5) with its link off; back the same way.
    EXPECT_EQ(anchors, (std::vector<Sprite*>{a, b, c, b, a}));
    EXPECT_LT(distance(hero->getLocation(), a), 10.0f);
    // Commands take numbers in the order they are issued. Once all are done, the number being
    // served is one past the last issued, so the next command gets its turn at once. A command
    // that failed to pass its turn on would block everything after it.
    EXPECT_EQ(hero->body->serving, hero->body->issued + 1);

    // With the shortcut on, d - c (1) after a - d (5) still costs more.
    room->navigationNetworkPtr->enableLink("shortcut");
    hero->walkTo(c, test::markingList("at c again"), {});
    tick();
    // The anchor moves to the next stop as soon as the walk begins, so one tick shows which path
    // was chosen.
    EXPECT_EQ(hero->anchor.get(), b);
}

TEST_F(CharacterCommandsTest, AWalkToTheCurrentAnchorOrWithoutAPathFinishesWithoutMoving)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    // This sprite is in the room but not in the navigation network, so no path leads to it.
    auto* lonely = new test::TestSprite("lonely");
    room->addSprite(lonely, nullptr);
    KestoPoint start = hero->getLocation();
    hero->walkTo(a, test::markingList("at a"), {});
    hero->walkTo(lonely, test::markingList("no path"), {});
    tick();
    // Both walks end within a single tick, and each runs its arrival list as if it had got there.
    // The anchor checked below stays the old one even after the walk without a path.
    EXPECT_EQ(markLog(), (Log{"at a", "no path"}));
    EXPECT_FLOAT_EQ(hero->getLocation().x, start.x);
    EXPECT_FLOAT_EQ(hero->getLocation().y, start.y);
    EXPECT_EQ(hero->anchor.get(), a);

    // A layer without a network drops the walk: no list runs.
    markLog().clear();
    room->navigationNetworkPtr.reset();
    hero->walkTo(c, test::markingList("arrived"), test::markingList("interrupted"));
    tick();
    EXPECT_TRUE(hero->walkQueue.empty());
    EXPECT_TRUE(markLog().empty());
}

// No tick runs in this test, so every command is still waiting and the queue sizes show only how
// commands are merged or added.
TEST_F(CharacterCommandsTest, AChaseWhileTheLastCommandIsAChaseMovesItsTarget)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    hero->chase(KestoPoint{300.0f, 100.0f});
    hero->chase(KestoPoint{300.0f, 250.0f});
    ASSERT_EQ(hero->walkQueue.size(), 1u);
    EXPECT_FLOAT_EQ(hero->walkQueue.back().target.y, 250.0f);
    // The second chase took no number of its own; it changed the target of the waiting one.
    EXPECT_EQ(hero->body->issued, 1u);

    hero->walkTo(c, {}, {});
    hero->chase(KestoPoint{0.0f, 0.0f});
    EXPECT_EQ(hero->walkQueue.size(), 3u) << "after a walk to a sprite a chase queues anew";
    // The hide goes into another queue but takes the next number in the common order. The chase
    // before it is still last in the walk queue, yet retargeting it would let the new chase run
    // ahead of the hide, so a fourth entry is added.
    hero->setShown(false);
    hero->chase(KestoPoint{5.0f, 5.0f});
    EXPECT_EQ(hero->walkQueue.size(), 4u) << "a chase that is not the last command stays";
}

TEST_F(CharacterCommandsTest, TeleportWhileHiddenAppearsAtTheTargetWithoutTheHideAnimation)
{
    Character* hero = addHero(a, {"idle", "hide", "show"}, 10.0f);
    hero->setShown(false);
    // The hide must be finished first, since the body only counts as hidden once its animation has
    // ended.
    ASSERT_TRUE(tickUntil([hero] { return hero->showHideQueue.empty(); }));
    EXPECT_TRUE(hero->bodyHidden);

    hero->teleportTo(c, room);
    // One tick is enough to place the body and start the show animation, as there is nothing to
    // hide.
    tick();
    EXPECT_FALSE(hero->bodyHidden);
    EXPECT_FLOAT_EQ(hero->getLocation().x, 200.0f);
    EXPECT_FLOAT_EQ(hero->getLocation().y, 200.0f);
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["show"].get());
    // The check inside the wait runs on every tick, so even a brief hide animation would be
    // noticed.
    ASSERT_TRUE(tickUntil([hero] {
        EXPECT_NE(hero->body->flipbook.get(), hero->anims["hide"].get());
        return hero->placeQueue.empty();
    }));
    EXPECT_EQ(hero->animName, "idle");
}

// A teleport of a visible character has three parts: the hide animation at the old place, the move
// while it is out of sight, and the show animation at the target. The command stays in its queue
// until the last part has ended.
TEST_F(CharacterCommandsTest, TeleportWhileShownHidesFirstThenPlacesAndShows)
{
    Character* hero = addHero(a, {"idle", "hide", "show"}, 10.0f);
    hero->teleportTo(d, room);
    tick();
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["hide"].get());
    EXPECT_FLOAT_EQ(hero->getLocation().y, 100.0f) << "still where it was while it hides";
    ASSERT_TRUE(tickUntil([hero] { return hero->body->flipbook.get() == hero->anims["show"].get(); }));
    EXPECT_FLOAT_EQ(hero->getLocation().y, 200.0f);
    ASSERT_TRUE(tickUntil([hero] { return hero->placeQueue.empty(); }));
    EXPECT_FALSE(hero->bodyHidden);

    // Retargeted before it starts, a teleport goes to the last target only.
    hero->teleportTo(b, room);
    hero->teleportTo(c, room);
    // The second call changes the waiting command, so the character never goes to the first
    // target.
    EXPECT_EQ(hero->placeQueue.size(), 1u);
    ASSERT_TRUE(tickUntil([hero] { return hero->placeQueue.empty(); }));
    EXPECT_FLOAT_EQ(hero->getLocation().x, 200.0f);
    EXPECT_FLOAT_EQ(hero->getLocation().y, 200.0f);
}

TEST_F(CharacterCommandsTest, ShowingAndHiding)
{
    Character* hero = addHero(a, {"idle", "hide", "show"}, 10.0f);
    hero->setShown(true);
    tick();
    EXPECT_TRUE(hero->showHideQueue.empty()) << "already shown: done at once";
    EXPECT_EQ(hero->animName, "idle");

    // No tick comes between these calls, so the one waiting command is overwritten twice and ends
    // as a hide.
    hero->setShown(false);
    hero->setShown(true);
    hero->setShown(false);
    EXPECT_EQ(hero->showHideQueue.size(), 1u) << "a command not started yet changes its mind";
    tick();
    EXPECT_FALSE(hero->bodyHidden) << "visible while the animation plays";
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["hide"].get());
    ASSERT_TRUE(tickUntil([hero] { return hero->showHideQueue.empty(); }));
    EXPECT_TRUE(hero->bodyHidden);
    EXPECT_EQ(hero->animName, "idle");

    // A show queued while a hide plays starts as soon as the hide has ended.
    hero->setShown(true);
    tick();
    // The tick has already started the show, so this hide queues behind it.
    hero->setShown(false);
    EXPECT_EQ(hero->showHideQueue.size(), 2u) << "a started command stays";
    // When the show leaves the queue, the hide animation is already on the body in the same tick,
    // with no idle frame between them.
    ASSERT_TRUE(tickUntil([hero] { return hero->showHideQueue.size() == 1; }));
    EXPECT_FALSE(hero->bodyHidden);
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["hide"].get());
    ASSERT_TRUE(tickUntil([hero] { return hero->showHideQueue.empty(); }));
    EXPECT_TRUE(hero->bodyHidden);
}

TEST_F(CharacterCommandsTest, AnAnimationFacesItsSpriteAndPlaysOnce)
{
    Character* hero = addHero(a, {"idle", "wave", "wave_se", "stop"}, 10.0f);
    hero->playAnim("wave", c, room);
    tick();
    // The heading is taken from the direction of the given sprite. Both "wave" and "wave_se"
    // exist, so finding the second on the body shows that the variant for the heading is preferred
    // to the plain name.
    EXPECT_EQ(hero->heading, 3);
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["wave_se"].get());
    EXPECT_EQ(hero->body->player.mode, kPlayModePlay);
    ASSERT_TRUE(tickUntil([hero] { return hero->animQueue.empty(); }));
    // The queue may be empty before the idle animation is back, so the two are waited for one
    // after the other.
    ASSERT_TRUE(tickUntil([hero] { return hero->animName == "idle"; }));
    EXPECT_EQ(hero->body->serving, hero->body->issued + 1);
}

// All three are issued before the first tick. The walk has to wait for the three steps of the
// first action, and the last action cannot start until the walk has arrived.
TEST_F(CharacterCommandsTest, LatentActionsOnTheBodyTakeTurnsWithTheCommands)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    runOnBody(hero, "<test_latent tag=\"first\" steps=\"3\"/>");
    hero->walkTo(b, test::markingList("at b"), {});
    runOnBody(hero, "<test_latent tag=\"last\"/>");
    KestoPoint start = hero->getLocation();
    ASSERT_TRUE(tickUntil([] { return logged("first finish"); }));
    EXPECT_FLOAT_EQ(hero->getLocation().x, start.x) << "the walk waited for its turn";
    ASSERT_TRUE(tickUntil([] { return logged("last finish"); }));
    EXPECT_EQ(markLog(), (Log{"first start", "first step", "first step", "first step", "first finish", "at b",
                              "last start", "last finish"}));
    EXPECT_EQ(hero->anchor.get(), b);
}

TEST_F(CharacterCommandsTest, ACommandWhoseTurnHasPassedIsDroppedAndAWalkRunsItsInterruptedList)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    hero->walkTo(c, test::markingList("arrived"), test::markingList("interrupted"));
    hero->setShown(false);
    // The forced action takes its turn at once, past the walk and the hide issued before it. Both
    // then find that their number has gone by and are dropped: the walk runs its interrupted list,
    // and the hide leaves the body visible.
    runOnBody(hero, "<test_latent tag=\"forced\" force=\"1\" steps=\"1\"/>");
    tick();
    EXPECT_EQ(markLog(), (Log{"forced start", "interrupted", "forced step", "forced finish"}));
    EXPECT_TRUE(hero->walkQueue.empty());
    EXPECT_TRUE(hero->showHideQueue.empty());
    EXPECT_FALSE(hero->bodyHidden);
    EXPECT_EQ(hero->anchor.get(), a);
}

TEST_F(CharacterCommandsTest, DraggingTheBodyDropsItsCommands)
{
    Character* hero = addHero(a, {"idle", "hide"}, 10.0f);
    hero->walkTo(c, test::markingList("arrived"), test::markingList("interrupted"));
    hero->setShown(false);
    hero->playAnim("hide", nullptr, nullptr);
    // These two fields together make the body look as if it is being dragged with the button held
    // down.
    hero->body->dragMode = kDragMove;
    hero->body->pressCount = 1;
    KestoPoint start = hero->getLocation();
    tick();
    EXPECT_EQ(markLog(), (Log{"interrupted"}));
    EXPECT_TRUE(hero->walkQueue.empty());
    EXPECT_TRUE(hero->showHideQueue.empty());
    EXPECT_TRUE(hero->animQueue.empty());
    EXPECT_FALSE(hero->bodyHidden);
    EXPECT_FLOAT_EQ(hero->getLocation().x, start.x);
    // Dropped commands must give up their numbers too, or later commands would wait for ever.
    EXPECT_EQ(hero->body->serving, hero->body->issued + 1);
}

// Unlike a drag or a passed turn, interruptMoves() ends walks and teleports silently: neither the
// arrival list nor the interrupted one runs. The tick before it lets the walk begin, so a started
// move and a waiting one are both covered.
TEST_F(CharacterCommandsTest, InterruptedMovesEndWithoutTheirLists)
{
    Character* hero = addHero(a, {"idle", "hide", "show"}, 10.0f);
    hero->walkTo(c, test::markingList("arrived"), test::markingList("interrupted"));
    hero->teleportTo(b, room);
    tick();
    hero->interruptMoves();
    // The position is taken after the interruption, because the walk may have moved the body
    // during the first tick.
    KestoPoint at = hero->getLocation();
    tick();
    EXPECT_TRUE(hero->walkQueue.empty());
    EXPECT_TRUE(hero->placeQueue.empty());
    EXPECT_TRUE(markLog().empty());
    EXPECT_EQ(hero->body->serving, hero->body->issued + 1);
    EXPECT_FLOAT_EQ(hero->getLocation().x, at.x) << "neither the walk nor the teleport moves the body";
    EXPECT_FLOAT_EQ(hero->getLocation().y, at.y);
}

TEST_F(CharacterCommandsTest, AWalkWhoseTargetIsDestroyedCannotArrive)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    hero->walkTo(c, test::markingList("arrived"), test::markingList("interrupted"));
    hero->walkTo(b, test::markingList("at b"), {});
    tick();
    // The sprite is taken out of the room before it is deleted, so the room keeps no pointer to
    // it; the fixture's own pointer is cleared for the same reason.
    room->removeSprite(c);
    delete c;
    c = nullptr;
    ASSERT_TRUE(tickUntil([] { return logged("at b"); }));
    // Although its target is gone, the first walk ends with its arrival list and not its
    // interrupted one, and then lets the next walk take its turn.
    EXPECT_EQ(markLog(), (Log{"arrived", "at b"}));
}

TEST_F(CharacterCommandsTest, AStartAnimationPlaysBeforeTheMoveLoops)
{
    Character* hero = addHero(a, {"idle", "start", "move"}, 10.0f);
    // The target is far enough away that the start animation can end before the character arrives.
    hero->chase(KestoPoint{390.0f, 100.0f});
    tick();
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["start"].get());
    EXPECT_EQ(hero->body->player.mode, kPlayModePlay);
    // The start plays once and hands over to the looping move animation. The walk does not wait
    // for that change, which is why the position is already past the starting point.
    ASSERT_TRUE(tickUntil([hero] { return hero->body->flipbook.get() == hero->anims["move"].get(); }));
    EXPECT_EQ(hero->body->player.mode, kPlayModeLoop);
    EXPECT_GT(hero->getLocation().x, 100.0f) << "it moved while the start played";
}

} // namespace
} // namespace kesto
