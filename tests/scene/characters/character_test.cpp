// Characters: loading from their documents, the character map and the
// listener of "add_character", the anchor that draws the body, the heading
// and its animations, the physics with inertia and bounds, the drift of a
// particle field, the move duration, the drop targets, and character
// documents on damaged data.

#include "core/clock.h"
#include "core/event.h"
#include "core/vector2.h"
#include "particles/particle_field.h"
#include "particles/particle_registration.h"
#include "scene/characters/character_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_attachments.h"
#include "tests/support/character_scene.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Log = std::vector<std::string>;

// Drives characters tick by tick and checks their public state after each step. Some tests store a
// scrambled document, add the character through the fixture or the event and tick until its body
// exists; others take a ready one from addHero and set its fields directly. The fixture's room and
// its sprites a, b, c and d serve as space and anchors, so expected positions rest on where those
// sprites stand. Commands such as chase only set up a move, and its effect is read after tick.
const std::string kHeroDocument =
    "<character width=\"400\" height=\"300\">"
    "<speed amount=\"120\"/><inertia amount=\"0.25\"/>"
    "<bounds left=\"1\" right=\"399\" top=\"2\" bottom=\"298\"/>"
    "<physics follow_field=\"1\" field_scale=\"0.5\" field_layer=\"room\"/>"
    "<click_mode mode=\"bounds\"/><clock name=\"walker\"/>"
    "<anim name=\"idle\" object=\"still\"/><anim name=\"move\" path=\"moves\" object=\"run\"/>"
    "<unknown><anim name=\"inner\" object=\"still\"/></unknown>"
    "</character>";

class CharacterTest : public test::CharacterScene {
protected:
    // Stores the character document exactly as given, so the caller must scramble it first or pass
    // a damaged form. The two flipbooks are always stored intact, which leaves the character
    // document as the only thing that varies.
    void writeHero(const std::string& stored)
    {
        folder.write("kesto_win/characters/hero.kls", stored);
        folder.write("kesto_win/hero/still.kfp", test::scrambledDocument("<f><p right=\"7\" bottom=\"7\"/><p/></f>"));
        folder.write("kesto_win/moves/run.kfp", test::scrambledDocument("<f><p/><p/><p/></f>"));
    }
};

TEST_F(CharacterTest, LoadsItsPropertiesAndAnimationsThenStandsIdleOnItsAnchor)
{
    writeHero(test::scrambledDocument(kHeroDocument));
    Character* hero = addCharacter("hero", room, a);
    EXPECT_EQ(findCharacter("hero"), hero);
    EXPECT_EQ(LayerStack::top(), hero);
    EXPECT_EQ(hero->getLocation().x, 0.0f) << "no body yet";
    hero->walkTo(c, {}, {});
    EXPECT_TRUE(hero->walkQueue.empty()) << "commands before the body are ignored";

    // An ASSERT, because the checks below dereference the body, which stays null until loading has
    // finished.
    ASSERT_TRUE(tickUntil([hero] { return hero->body != nullptr; }));
    EXPECT_FLOAT_EQ(hero->speed, 120.0f);
    EXPECT_FLOAT_EQ(hero->speedReciprocal, 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(hero->inertia, 0.25f);
    EXPECT_TRUE(hero->boundsEnabled);
    EXPECT_FLOAT_EQ(hero->bounds.right, 399.0f);
    EXPECT_FLOAT_EQ(hero->bounds.bottom, 298.0f);
    EXPECT_TRUE(hero->followField);
    EXPECT_FLOAT_EQ(hero->fieldScale, 0.5f);
    EXPECT_EQ(hero->fieldContainer.get(), room);
    EXPECT_EQ(hero->clock, Clock::get("walker"));
    EXPECT_EQ(hero->width, 400u);
    // Two and not three: the "inner" animation sits inside an unknown element, and its anim must
    // not be picked up from there.
    ASSERT_EQ(hero->anims.size(), 2u);
    // An anim without a path is looked up under the character's own name, here "hero"; one with a
    // path, such as "move", uses that folder instead.
    EXPECT_EQ(hero->anims["idle"]->key(), "hero\\still");
    EXPECT_EQ(hero->anims["move"]->key(), "moves\\run");

    FlipbookSprite* body = hero->body;
    EXPECT_EQ(body->name, "!char sprite!");
    // The name asked for does not matter: "anything" differs from the body's real name and still
    // finds it.
    EXPECT_EQ(hero->findSprite("anything"), body);
    EXPECT_EQ(body->clock, Clock::get("walker"));
    EXPECT_EQ(body->flipbook.get(), hero->anims["idle"].get());
    EXPECT_EQ(body->player.mode, kPlayModeLoop);
    EXPECT_EQ(body->clickMode, 1);
    EXPECT_EQ(hero->animName, "idle");
    // Sector 4 is south, so a character that has not moved yet faces the viewer.
    EXPECT_EQ(hero->heading, 4);
    EXPECT_FLOAT_EQ(body->location.x, 100.0f);
    EXPECT_FLOAT_EQ(body->location.y, 100.0f);
    EXPECT_EQ(a->attached.size(), 1u) << "the anchor carries the hook that draws the body";

    // Removal must also take the hook off the anchor, since the anchor outlives the character and
    // would otherwise go on drawing its body.
    LayerStack::remove(hero);
    EXPECT_EQ(findCharacter("hero"), nullptr);
    EXPECT_TRUE(a->attached.empty());
}

TEST_F(CharacterTest, AddCharacterBindsTheBodyToItsAnchorUnderTheBindName)
{
    fireEvent<EventAddCharacterArgListType>("hero", b, room, "rider");
    Character* hero = findCharacter("hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(tickUntil([hero] { return hero->body != nullptr; }));
    // The bind name given with the event is the name of the attached object on the anchor, and
    // that object leads back to the body.
    EXPECT_EQ(boundSpriteOf(b->findAttached("rider"), nullptr), hero->body);
    EXPECT_EQ(hero->space.get(), room);

    // Without an anchor the body stands in the middle of the character.
    fireEvent<EventAddCharacterArgListType>("ghost", nullptr, nullptr, "");
    Character* ghost = findCharacter("ghost");
    // The size is set before the body exists, because the starting place derives from it: half of
    // 60 by 40 is (30, 20).
    ghost->setBackground(nullptr, 60, 40);
    ASSERT_TRUE(tickUntil([ghost] { return ghost->body != nullptr; }));
    EXPECT_FLOAT_EQ(ghost->getLocation().x, 30.0f);
    EXPECT_FLOAT_EQ(ghost->getLocation().y, 20.0f);
}

TEST_F(CharacterTest, TheAnchorDrawsTheBodyUnlessItIsHiddenOrDragged)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    FlipbookSprite* body = hero->body;
    // Tells whether a draw call reached the body: the transform is reset first, so a width factor
    // other than zero can only have been written during that call.
    auto drawn = [body](const std::function<void()>& draw) {
        body->drawnTransform = DrawnTransform{};
        draw();
        return body->drawnTransform.widthFactor != 0.0f;
    };
    // While the body is anchored, the character's own draw skips it and still returns true;
    // drawing the room reaches it through the hook on a. Exactly one of the two paths draws it, so
    // it never appears twice.
    EXPECT_FALSE(drawn([&] { EXPECT_TRUE(hero->draw(nullptr)); }));
    EXPECT_TRUE(drawn([&] { room->draw(nullptr); }));
    // A drag takes both a drag mode and a held press. The roles then swap: the hook skips the body
    // and the character draws it.
    body->dragMode = kDragMove;
    body->pressCount = 1;
    EXPECT_FALSE(drawn([&] { room->draw(nullptr); }));
    EXPECT_TRUE(drawn([&] { hero->draw(nullptr); }));
    body->pressCount = 0;
    // Hiding overrides both paths, so neither the room nor the character draws the body.
    hero->bodyHidden = true;
    EXPECT_FALSE(drawn([&] {
        room->draw(nullptr);
        hero->draw(nullptr);
    }));
    hero->bodyHidden = false;

    // The anchor goes away with its hook: the character draws its body itself.
    room->removeSprite(a);
    delete a;
    a = nullptr;
    // The character's reference to its anchor empties by itself when the sprite dies. The space is
    // dropped along with it, although the room still exists.
    EXPECT_EQ(hero->anchor.get(), nullptr);
    EXPECT_EQ(hero->space.get(), nullptr);
    EXPECT_TRUE(drawn([&] { hero->draw(nullptr); }));
}

TEST_F(CharacterTest, DirectionSectorsAndTheirSuffixes)
{
    // Sectors run clockwise from north in steps of 45 degrees, with y growing downward. Each is
    // centred on its direction, so the border lies 22.5 degrees off: (3, 1) is about 18 degrees
    // below east and stays "_e", while (2, -1) is about 27 degrees above it and becomes "_ne". A
    // zero vector has no direction and yields sector 5.
    struct Case {
        float x;
        float y;
        int sector;
        const char* suffix;
    } cases[] = {
        {1, -1, 1, "_ne"}, {3, 1, 2, "_e"},   {0, -1, 0, "_n"}, {1, 3, 4, "_s"},  {-3, 1, 6, "_w"},
        {-1, -1, 7, "_nw"}, {1, 1, 3, "_se"}, {-1, 1, 5, "_sw"}, {2, -1, 1, "_ne"}, {0, 0, 5, "_sw"},
    };
    for (const Case& c : cases) {
        int sector = Character::directionSector(c.x, c.y);
        EXPECT_EQ(sector, c.sector) << c.x << ", " << c.y;
        EXPECT_STREQ(Character::headingSuffix(sector), c.suffix);
    }
}

TEST_F(CharacterTest, TheAnimationFollowsTheHeadingOfTheMove)
{
    Character* hero = addHero(a, {"idle", "move", "move_e", "move_se", "stop"}, 10.0f);
    hero->chase(KestoPoint{300.0f, 100.0f});
    tick();
    EXPECT_EQ(hero->heading, 2);
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["move_e"].get());
    EXPECT_EQ(hero->body->player.mode, kPlayModeLoop);
    // From about (110, 100) the way leads 290 right and 200 down, about 35 degrees below east,
    // hence sector 3. One tick is enough, so a new chase takes over at once and does not wait for
    // the first to arrive.
    hero->chase(KestoPoint{400.0f, 300.0f});
    tick();
    EXPECT_EQ(hero->heading, 3);
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["move_se"].get());
    // Moving north there is no "move_n": the plain name serves.
    hero->chase(KestoPoint{hero->getLocation().x, 0.0f});
    tick();
    tick();
    EXPECT_EQ(hero->heading, 0);
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["move"].get());
}

TEST_F(CharacterTest, AMoveEndsWithTheStopAnimationOnceThenIdles)
{
    Character* hero = addHero(a, {"idle", "move", "stop"}, 10.0f);
    hero->chase(KestoPoint{130.0f, 100.0f});
    ASSERT_TRUE(tickUntil([hero] { return hero->walkQueue.empty(); }));
    // The stop animation is checked one tick after the queue has emptied, not in the same tick.
    tick();
    EXPECT_EQ(hero->animName, "stop");
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["stop"].get());
    // Played once and not looped: its end is what lets the character return to "idle" below.
    EXPECT_EQ(hero->body->player.mode, kPlayModePlay);
    ASSERT_TRUE(tickUntil([hero] { return hero->animName == "idle"; }));
    // The name changes first; the flipbook and play mode of the body are checked a tick later.
    tick();
    EXPECT_EQ(hero->body->flipbook.get(), hero->anims["idle"].get());
    EXPECT_EQ(hero->body->player.mode, kPlayModeLoop);
}

TEST_F(CharacterTest, InertiaBlendsTheVelocityWithTheDrive)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    hero->chase(KestoPoint{300.0f, 100.0f});
    tick();
    EXPECT_FLOAT_EQ(hero->velocity.x, 10.0f) << "inertia 0: the velocity is the drive";
    EXPECT_FLOAT_EQ(hero->getLocation().x, 110.0f);

    // Without a queued move there is no drive left, so what moves the body now is the stored
    // velocity. Two ticks of (3, 4) from (110, 100) give (116, 108).
    hero->walkQueue.clear();
    hero->inertia = 1.0f;
    hero->velocity = KestoPoint{3.0f, 4.0f};
    tick();
    tick();
    EXPECT_FLOAT_EQ(hero->getLocation().x, 116.0f) << "inertia 1: the velocity stays";
    EXPECT_FLOAT_EQ(hero->getLocation().y, 108.0f);
}

TEST_F(CharacterTest, BoundsKeepTheBodyInWholeUnitsAsSignedNumbers)
{
    Character* hero = addHero(nullptr, {"idle"}, 10.0f);
    hero->boundsEnabled = true;
    hero->bounds = Character::Bounds{10.0f, 20.0f, 10.0f, 20.0f};
    // With bounds of 10 to 20 on both axes, 15.9 loses its fraction and becomes 15, and 25.7 stops
    // at 20. The value -5 must end at 10; read as an unsigned number it would be huge and end at
    // 20. The values of 3e9 lie beyond a 32-bit int and must still reach the bound on their own
    // side.
    struct Case {
        float at;
        float kept;
    } cases[] = {{25.7f, 20.0f}, {3.2f, 10.0f}, {15.9f, 15.0f}, {-5.0f, 10.0f}, {-3e9f, 10.0f}, {3e9f, 20.0f}};
    for (const Case& c : cases) {
        hero->setLocation(KestoPoint{c.at, c.at});
        tick();
        EXPECT_FLOAT_EQ(hero->getLocation().x, c.kept) << c.at;
        EXPECT_FLOAT_EQ(hero->getLocation().y, c.kept) << c.at;
    }
}

TEST_F(CharacterTest, FollowingTheFieldAddsItsDrift)
{
    registerParticleNames();
    test::ParsedDocument element("<particle_field width=\"1\" height=\"1\" decay_rate=\"1\"/>");
    room->particleFieldPtr.reset(ParticleField::read(element.get()));
    // Each node gets the same drift, so the result does not depend on where in the grid the body
    // stands.
    for (KestoPoint& node : room->particleFieldPtr->grid)
        node = KestoPoint{100.0f, -50.0f};
    Character* hero = addHero(a, {"idle"}, 10.0f);
    hero->followField = true;
    hero->fieldScale = 0.5f;
    hero->fieldContainer = room;
    KestoPoint before = hero->getLocation();
    tick();
    // 100 per second over the field's last 20 ms, at half scale.
    EXPECT_FLOAT_EQ(hero->getLocation().x, before.x + 1.0f);
    // The y drift is -50 * 0.02 * 0.5 = -0.5, which is upward.
    EXPECT_FLOAT_EQ(hero->getLocation().y, before.y - 0.5f);
}

TEST_F(CharacterTest, TheMoveDurationIsTheCharactersOwnAndImmediateWithoutSpeed)
{
    // The duration passed in matters only as zero or not: 40 and 999999 both give 781, the
    // fraction being cut off, while 0 makes the move immediate. A speed of zero or less is
    // immediate too.
    Character* hero = addHero(a, {"idle"}, 10.0f);
    // 100 units at 128 a second: 781.25 ms.
    struct Case {
        float speed;
        int duration;
        int expected;
    } cases[] = {{128.0f, 40, 781}, {128.0f, 999999, 781}, {128.0f, 0, 0}, {0.0f, 40, 0}, {-5.0f, 40, 0}};
    for (const Case& c : cases) {
        hero->speed = c.speed;
        // The reciprocal is a separate field and must be kept in step when speed is set directly;
        // zero speed stores 0 to avoid a division by zero.
        hero->speedReciprocal = c.speed == 0.0f ? 0.0f : 1.0f / c.speed;
        KestoPoint delta;
        EXPECT_EQ(hero->moveDuration(hero->body, b->location, room, c.duration, &delta), c.expected) << c.speed;
        // The delta is filled in for each case, even when the move is immediate.
        EXPECT_FLOAT_EQ(delta.x, 100.0f);
        EXPECT_FLOAT_EQ(delta.y, 0.0f);
    }
}

TEST_F(CharacterTest, DroppingTheBodyOnATargetAnchorsItThere)
{
    Character* hero = addHero(a, {"idle"}, 10.0f);
    // The bounds are relative to the sprite's location, so a target accepts points up to about 10
    // units around it.
    c->bounds = IntRect{-10, 10, -10, 10};
    d->bounds = IntRect{-10, 10, -10, 10};
    CharacterDragLists lists{test::markingList("drag"), test::markingList("dropped"), test::markingList("canceled"), test::markingList("over"), test::markingList("out")};
    hero->setDropTargets({{room, c}, {room, d}}, lists, "rider");
    FlipbookSprite* body = hero->body;
    body->dragMode = kDragMove;
    body->dragLimits.dragArea = IntRect{0, 400, 0, 300};

    // The first two moves stay within c, so only the first marks "over"; (150, 150) lies on
    // neither target and marks "out"; (105, 195) enters d.
    body->pressStart(IntPoint{}, room);
    body->dragMove(hero, IntPoint{195, 205}, IntPoint{});
    body->dragMove(hero, IntPoint{198, 203}, IntPoint{});
    body->dragMove(hero, IntPoint{150, 150}, IntPoint{});
    body->dragMove(hero, IntPoint{105, 195}, IntPoint{});
    EXPECT_EQ(markLog(), (Log{"drag", "over", "out", "over"}));
    markLog().clear();
    body->pressEnd();
    EXPECT_EQ(markLog(), (Log{"dropped"}));
    EXPECT_EQ(hero->anchor.get(), d);
    EXPECT_EQ(hero->space.get(), room);
    // The body was let go at (105, 195) and snaps to the place of d, (100, 200).
    EXPECT_FLOAT_EQ(body->location.x, 100.0f);
    EXPECT_FLOAT_EQ(body->location.y, 200.0f);
    EXPECT_TRUE(a->attached.empty());
    EXPECT_EQ(boundSpriteOf(d->findAttached("rider"), nullptr), body);

    // Released over no target, the body goes back to its anchor.
    markLog().clear();
    body->pressStart(IntPoint{}, room);
    // The point lies on neither target, so the log has no "over" and the release counts as
    // canceled.
    body->dragMove(hero, IntPoint{300, 50}, IntPoint{});
    body->pressEnd();
    EXPECT_EQ(markLog(), (Log{"drag", "canceled"}));
    EXPECT_EQ(hero->anchor.get(), d);
    EXPECT_FLOAT_EQ(body->location.x, 100.0f);
    EXPECT_FLOAT_EQ(body->location.y, 200.0f);
}

TEST_F(CharacterTest, DamagedCharacterDocuments)
{
    int cases = 0;
    test::forEachDamagedDocument(kHeroDocument, 3144, [&](const std::string& stored) {
        writeHero(stored);
        Character* hero = addCharacter("hero", room, a);
        // Waits for loading to end, not for a body, and a failed ASSERT returns only from this
        // lambda. The calls below have no expected results: they must simply cope with whatever
        // state the damaged document left.
        ASSERT_TRUE(tickUntil([hero] { return !hero->isLoading(); }, 100)) << cases;
        hero->walkTo(c, {}, {});
        hero->setShown(false);
        hero->teleportTo(b, room);
        hero->playAnim("idle", d, room);
        for (int i = 0; i < 5; ++i)
            tick();
        room->draw(nullptr);
        hero->draw(nullptr);
        // Frees the name, so the next case can add "hero" again.
        LayerStack::remove(hero);
        ++cases;
    });
    // Keeps the test from passing on too few damaged forms to mean anything.
    EXPECT_GT(cases, 300);
}

} // namespace
} // namespace kesto
