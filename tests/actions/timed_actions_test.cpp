// The timed actions run from documents on virtual time: the order of the
// timed actions of one sprite, zero durations, paused clocks, moves, fades,
// turns, flipbook plays, item transformations, delays, the layer fades, and
// what a destroyed layer leaves behind.

#include "actions/animation_actions.h"
#include "actions/delay_action.h"
#include "actions/fade_actions.h"
#include "actions/move_to.h"
#include "actions/scene_action_registration.h"
#include "actions/transform_item.h"
#include "core/angles.h"
#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer_stack.h"
#include "scene/filters/item_transformer.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_runs.h"
#include "script/scene_events.h"
#include "script/step_barrier.h"
#include "script/watched.h"
#include "tests/support/action_scene.h"
#include "tests/support/character_scene.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Documents give angles in degrees and sprites hold them in radians; this converts the expected
// values.
constexpr float kDegree = kPi / 180.0f;

// The alpha is the top byte of the colour, above red, green and blue: 0xC8FFFFFF gives 200.
std::uint32_t alphaOf(const Sprite* sprite)
{
    return sprite->color >> 24;
}

// Fixture for actions that take time. Tests play a list about the hero, step virtual time with
// frame(), and compare sprite values at chosen moments. statesHeld() then tells whether the
// finished actions gave back their State records.
class TimedActionsTest : public test::ActionScene {
protected:
    TimedActionsTest()
    {
        compat::useVirtualTime(1000);
        updateGlobalTime();
        registerSpriteKinds();
        registerSceneActions();
        registerTransformerResource();
        connectItemTransformerHooks();
        connectWatchedHooks();
        room = pushLayer("room");
        // Loads the layer to its end before the background and sprites are put in.
        while (room->loadStep()) {
        }
        // The width of 400 is what a move's cross_duration is measured against.
        room->setBackground(nullptr, 400, 300);
        hero = addSprite(room, "hero");
        star = addSprite(room, "star");
        moon = addSprite(room, "moon");
        // The hero is left out of the set on purpose: he is the main sprite of an action, and the
        // set's members follow him.
        sky = room->addSpriteSet("sky");
        sky->addSprite(star, room);
        sky->addSprite(moon, room);
        test::markLog().clear();
    }
    ~TimedActionsTest() override
    {
        stopAllActionRuns();
        transformerList().clear();
        // Clocks are found by name, and a test may end with one of these paused, as the oven's
        // "carrier" is. The forced resume undoes any number of pauses, so no later test finds a
        // standing clock.
        for (const char* name : {"own", "carrier"})
            Clock::get(name)->resume(true);
        disconnectStartupHooks();
    }

    // Runs the actions about the hero in the room; true when the list ended.
    bool play(const std::string& actions) { return run("<list>" + actions + "</list>", Context{room, hero, nullptr}); }

    // One tick after `milliseconds`: the posted events, the scene, the runs.
    static void frame(DWORD milliseconds = 100)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        DeferredCallQueue::instance().run();
        LayerStack::updateAll();
        tick();
    }

    // Every State of the timed actions still taken.
    static std::size_t statesHeld()
    {
        using namespace actions;
        // An action type with a State of its own has to be added to this sum, or the checks for 0
        // would miss a record it keeps. The step barriers count too, as they hold the queue of
        // each sprite.
        return MoveTo::stateCount() + FadeScale::stateCount() + FadeGlow::stateCount() + FadeColor::stateCount() +
               FadeAttribute::stateCount() + FadeAspect::stateCount() + FadeAlpha::stateCount() +
               FadeFlipbookRate::stateCount() + TransformItem::stateCount() + Delay::stateCount() +
               FadeAngle::stateCount() + PlayFlipbook::stateCount() + LayerColourFade::stateCount() +
               stepBarrierRecordCount();
    }

    // Ticks until no run is left; false when runs are still there.
    static bool settle()
    {
        // At most 100 frames of 100 ms, ten seconds of virtual time. The new runs are checked too,
        // because a run may have been created without having taken its first step.
        for (int i = 0; i < 100; ++i) {
            if (newRuns().empty() && activeRuns().empty())
                return true;
            frame();
        }
        return false;
    }

    // Adds a flipbook that plays on the default clock, under a name that documents can refer to.
    FlipbookSprite* addBook(const char* name, std::uint32_t pages)
    {
        auto* book = new FlipbookSprite(Clock::get(""));
        book->name = name;
        book->setFlipbook(test::flipbookOfPages(pages), 0, 0);
        room->addSprite(book, nullptr);
        return book;
    }

    Layer* room = nullptr;
    Sprite* hero = nullptr;
    Sprite* star = nullptr;
    Sprite* moon = nullptr;
    SpriteSet* sky = nullptr;
};

TEST_F(TimedActionsTest, FadesOfOneSpriteTakeTurnsAndTheSecondStartsFromTheFirstsEnd)
{
    // Both fades are taken at once but share the hero, so the second waits behind the first
    // although the list itself has already ended.
    EXPECT_TRUE(play(R"(<fade_alpha alpha="0" duration="1"/><fade_alpha alpha="255" duration="1"/>)"
                     R"(<test_mark tag="on"/>)"));
    EXPECT_EQ(takeMarks(), Marks{"on"}) << "without wait the list goes on at once";
    frame(500);
    // Half of 255 is 127.5, cut to 127.
    EXPECT_EQ(alphaOf(hero), 127u);
    frame(500);
    EXPECT_EQ(alphaOf(hero), 0u);
    frame(500);
    // At 1500 ms the second fade is half done, so it must have begun at 1000 ms, the tick on which
    // the first ended. Beginning one frame later, it would still show 0.
    EXPECT_EQ(alphaOf(hero), 127u) << "the second began where the first ended, on its tick";
    frame(500);
    EXPECT_EQ(alphaOf(hero), 255u);
    EXPECT_TRUE(settle());
    EXPECT_EQ(statesHeld(), 0u);
}

TEST_F(TimedActionsTest, WithoutBlockTheNextFadeStartsOnTheSameTick)
{
    // block="0" keeps the alpha fade from holding up what follows. Both then run over the same
    // second and are halfway together.
    play(R"(<fade_alpha alpha="0" duration="1" block="0"/><fade_scale scale="2" duration="1"/>)");
    frame(500);
    EXPECT_EQ(alphaOf(hero), 127u);
    EXPECT_FLOAT_EQ(hero->scale, 1.5f);
    frame(500);
    EXPECT_EQ(alphaOf(hero), 0u);
    EXPECT_FLOAT_EQ(hero->scale, 2.0f);
}

TEST_F(TimedActionsTest, AForcedFadeOvertakesTheRunningAndTheWaitingOnes)
{
    const std::string lists = R"(<not_started><test_mark tag="%s not started"/></not_started>)"
                              R"(<interrupted><test_mark tag="%s interrupted"/></interrupted>)";
    // Puts the name in place of each %s. The search starts from the front again after every
    // replacement, so a name containing %s would never let the loop end.
    auto withLists = [&lists](std::string name) {
        std::string text = lists;
        for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s"))
            text.replace(at, 2, name);
        return text;
    };
    // The alpha fade runs and the aspect fade waits behind it, so the forced one meets both a
    // running and a waiting action.
    play(R"(<fade_alpha alpha="0" duration="1">)" + withLists("alpha") + "</fade_alpha>" +
         R"(<fade_aspect aspect="3" duration="1">)" + withLists("aspect") + "</fade_aspect>");
    frame(500);
    EXPECT_EQ(alphaOf(hero), 127u);
    play(R"(<fade_scale scale="2" duration="1" force="1"/>)");
    frame(500);
    EXPECT_FLOAT_EQ(hero->scale, 1.5f) << "the forced fade started at once";
    // Left running, the alpha fade would have reached 0 by now.
    EXPECT_EQ(alphaOf(hero), 127u) << "the overtaken fade stopped where it was";
    EXPECT_FLOAT_EQ(hero->aspect, 1.0f) << "the waiting fade never started";
    // An action that had begun runs its interrupted list, one still waiting runs its not_started
    // list.
    EXPECT_EQ(takeMarks(), (Marks{"alpha interrupted", "aspect not started"}));
    EXPECT_TRUE(settle());
    EXPECT_FLOAT_EQ(hero->scale, 2.0f);
    EXPECT_TRUE(takeMarks().empty()) << "each ran one of its lists once";
    EXPECT_EQ(statesHeld(), 0u);
}

TEST_F(TimedActionsTest, ZeroDurationsEndOnTheirOwnTick)
{
    star->location = {30.0f, 40.0f};
    // Four actions without a duration end at three different moments. The move and the alpha fade
    // finish inside play(), the glow takes one tick, and the layer fade is taken on that same tick
    // but finishes on the one after.
    play(R"(<move_to target="star" wait="1"/><test_mark tag="moved"/>)"
         R"(<fade_alpha alpha="0" wait="1"/><test_mark tag="faded"/>)"
         R"(<fade_glow wait="1" red="255"/><test_mark tag="glowed"/>)"
         R"(<fade_layer_foreground/><test_mark tag="dark"/>)");
    EXPECT_EQ(takeMarks(), (Marks{"moved", "faded"}));
    EXPECT_FLOAT_EQ(hero->location.x, 30.0f);
    EXPECT_EQ(alphaOf(hero), 0u);
    tick();
    EXPECT_EQ(takeMarks(), Marks{"glowed"}) << "the glow ends at its first step, the layer fade is taken";
    EXPECT_EQ(hero->glowColor, 0xFFFF0000u);
    // The layer fade has been taken by now but has not written its colour yet.
    EXPECT_EQ(room->foregroundColor, 0u);
    tick();
    EXPECT_EQ(takeMarks(), Marks{"dark"}) << "a layer fade of no time ends on its second run";
    EXPECT_EQ(room->foregroundColor, 0xFF000000u);
}

TEST_F(TimedActionsTest, APausedSpriteClockHoldsTheFade)
{
    // The hero gets a clock of his own, so it can stand still while global time goes on.
    hero->clock = Clock::get("own");
    play(R"(<fade_alpha alpha="0" duration="1"/>)");
    frame(250);
    // A quarter of the way: 255 - 63.75 = 191.25, cut to 191.
    EXPECT_EQ(alphaOf(hero), 191u);
    hero->clock->pause();
    frame(500);
    EXPECT_EQ(alphaOf(hero), 191u);
    // The fade has now seen 250 + 250 ms of its clock, which is half its duration. Measured in
    // global time it would be over.
    hero->clock->resume(true);
    frame(250);
    EXPECT_EQ(alphaOf(hero), 127u) << "the fade goes on from where it stood";
}

TEST_F(TimedActionsTest, AMoveOfNoTimeIsAtOnceAndACrossingTakesItsShareOfTheWidth)
{
    star->location = {100.0f, 50.0f};
    play(R"(<move_to target="star"/>)");
    EXPECT_FLOAT_EQ(hero->location.x, 100.0f);
    EXPECT_FLOAT_EQ(hero->location.y, 50.0f);

    hero->location = {0.0f, 0.0f};
    star->location = {200.0f, 0.0f};
    // The way of 200 is half the room's width of 400, so a cross_duration of 1 gives 0.5 seconds.
    // After 250 ms the hero is at 100; by the plain duration of 1 second he would only be at 50.
    play(R"(<move_to target="star" duration="1" cross_duration="1"><test_mark tag="there"/></move_to>)");
    frame(250);
    EXPECT_FLOAT_EQ(hero->location.x, 100.0f) << "half the width takes half the second";
    EXPECT_TRUE(takeMarks().empty());
    frame(250);
    EXPECT_FLOAT_EQ(hero->location.x, 200.0f);
    EXPECT_EQ(takeMarks(), Marks{"there"});
}

TEST_F(TimedActionsTest, AnAttachPointMustBeOnAFlipbookPage)
{
    // One page with one named point, "rim", lying 20 to the right of the wheel's location and 10
    // along y.
    FlipbookSprite* wheel = addBook("wheel", 1);
    wheel->flipbook->attachPointNames = {"rim"};
    wheel->flipbook->pages[0].points = {{20.0f, 10.0f}};
    wheel->location = {100.0f, 100.0f};
    star->location = {50.0f, 50.0f};
    const struct {
        const char* attributes;
        float x;
    } cases[] = {
        {R"(target="star" attach_point="rim")", 0.0f},
        {R"(target="wheel" attach_point="hub")", 0.0f},
        {R"(target="nobody")", 0.0f},
        {R"(target="wheel" attach_point="rim")", 120.0f},
    };
    // The first three cases must leave the hero where he is: the star is no flipbook, "hub" is not
    // a point of the wheel, and "nobody" does not exist. Only the last one moves him, to 100 + 20.
    for (const auto& c : cases) {
        hero->location = {0.0f, 0.0f};
        play(std::string("<move_to ") + c.attributes + "/>");
        EXPECT_FLOAT_EQ(hero->location.x, c.x) << c.attributes;
    }
    // Relies on the successful case being the last in the table: 100 + 10.
    EXPECT_FLOAT_EQ(hero->location.y, 110.0f);
}

TEST_F(TimedActionsTest, MembersMoveByTheMainOffsetAndOneDestroyedDropsOut)
{
    Sprite* comet = addSprite(room, "comet");
    sky->addSprite(comet, room);
    star->location = {10.0f, 10.0f};
    moon->location = {20.0f, 30.0f};
    comet->location = {5.0f, 5.0f};
    Sprite* goal = addSprite(room, "goal");
    goal->location = {100.0f, 0.0f};
    // The members do not gather at the goal. Each is shifted by the way the hero has gone: the
    // star starts at 10, is at 60 after half of the 100, and ends at 110.
    play(R"(<move_to target="goal" set="sky" duration="1"/>)");
    frame(500);
    EXPECT_FLOAT_EQ(star->location.x, 60.0f);
    // The sprite goes in the middle of the move. The next frame must pass over it and still bring
    // the other members to their ends.
    room->removeSprite(comet);
    delete comet;
    frame(500);
    EXPECT_FLOAT_EQ(hero->location.x, 100.0f);
    EXPECT_FLOAT_EQ(star->location.x, 110.0f);
    EXPECT_FLOAT_EQ(star->location.y, 10.0f);
    EXPECT_FLOAT_EQ(moon->location.x, 120.0f);
    EXPECT_FLOAT_EQ(moon->location.y, 30.0f);
    EXPECT_TRUE(settle());
    EXPECT_EQ(statesHeld(), 0u);
}

TEST_F(TimedActionsTest, AlphaEndsAreHeldToAByte)
{
    // 240 + 64 = 304 is held at 255 and 240 - 300 = -60 at 0; cut to a byte instead, they would
    // show 48 and 196. "=100" sets the value, and an empty text keeps the 77.
    const struct {
        const char* alpha;
        std::uint32_t start;
        std::uint32_t end;
    } cases[] = {{"+64", 240, 255}, {"-300", 240, 0}, {"=100", 240, 100}, {"", 77, 77}};
    for (const auto& c : cases) {
        // The lower three bytes carry a pattern, to show that an alpha fade leaves red, green and
        // blue alone.
        hero->color = (c.start << 24) | 0x123456u;
        play(std::string(R"(<fade_alpha duration="1" alpha=")") + c.alpha + "\"/>");
        frame(1000);
        EXPECT_EQ(alphaOf(hero), c.end) << c.alpha;
        EXPECT_EQ(hero->color & 0xFFFFFFu, 0x123456u);
    }
}

TEST_F(TimedActionsTest, AFadeFromAnAlphaShowsItAtOnceAndReturns)
{
    // Runs from the given alpha back to the one the sprite had. The start value is written within
    // play(), so the old alpha is not seen for a frame in between.
    play(R"(<fade_from_alpha alpha="0" duration="1"/>)");
    EXPECT_EQ(alphaOf(hero), 0u) << "shown from the tick the fade begins";
    frame(500);
    EXPECT_EQ(alphaOf(hero), 127u);
    frame(500);
    EXPECT_EQ(alphaOf(hero), 255u);
    hero->color = 0xC8FFFFFFu;
    play(R"(<fade_from_alpha alpha="0"/>)");
    EXPECT_EQ(alphaOf(hero), 200u) << "with no time nothing changes";
}

TEST_F(TimedActionsTest, ColoursFadeByChannelAndGlowSizesInHundredths)
{
    hero->color = 0xFF000000u;
    play(R"(<fade_color red="255" green="255" blue="255" duration="1"/>)");
    // Each channel goes from 0 to 255 on its own and stands at 127, or 0x7F, halfway. The alpha is
    // not touched.
    frame(500);
    EXPECT_EQ(hero->color, 0xFF7F7F7Fu);
    frame(500);
    EXPECT_EQ(hero->color, 0xFFFFFFFFu);

    // Plain and added sizes are hundredths, factors are not. From 0.25, "*2" gives 0.5, "50" gives
    // 0.50 and "+10" gives 0.25 + 0.10 = 0.35. With no size given the glow ends at 0.01.
    const struct {
        const char* size;
        float end;
    } cases[] = {{nullptr, 0.01f}, {"*2", 0.5f}, {"50", 0.5f}, {"+10", 0.35f}};
    for (const auto& c : cases) {
        hero->glowSize = 0.25f;
        std::string size = c.size ? std::string(" size=\"") + c.size + "\"" : std::string();
        play(R"(<fade_glow red="9" set="sky" duration="1")" + size + "/>");
        frame(1000);
        EXPECT_FLOAT_EQ(hero->glowSize, c.end) << (c.size ? c.size : "(absent)");
        EXPECT_EQ(hero->glowColor, 0xFF090000u);
        EXPECT_EQ(star->glowColor, 0xFF090000u) << "set members glow along";
    }
}

TEST_F(TimedActionsTest, AttributeFadesStartFromZeroAndAnnounceEachWriteAtTheNextDispatch)
{
    std::map<const Sprite*, int> updates;
    int listener = Event<EventSpriteAttributeUpdatedArgListType>::connect(
        [&updates](const EventSpriteAttributeUpdatedArgListType& args) { ++updates[args.sprite]; });
    // The hero and the members of the set, star and moon, all fade, which makes three sprites to
    // announce.
    play(R"(<fade_attribute attribute="heat" value="10" sprite_set="sky" duration="1"/>)");
    EXPECT_FLOAT_EQ(hero->attributes.at("heat"), 0.0f) << "an absent attribute starts from 0";
    frame(500);
    EXPECT_FLOAT_EQ(hero->attributes.at("heat"), 5.0f);
    EXPECT_FLOAT_EQ(star->attributes.at("heat"), 5.0f);
    // frame() delivers the queue before it runs the actions. An announcement posted at the start
    // would therefore have arrived by now; the one still waiting is that of the halfway write,
    // which the next line delivers once per sprite.
    EXPECT_TRUE(updates.empty()) << "posted, not yet delivered";
    DeferredCallQueue::instance().run();
    EXPECT_EQ(updates, (std::map<const Sprite*, int>{{hero, 1}, {star, 1}, {moon, 1}}));
    // The listener refers to a local map, so it must be gone before the test returns.
    Event<EventSpriteAttributeUpdatedArgListType>::disconnect(listener);
}

TEST_F(TimedActionsTest, AFlipbookRateFadesToAStopAndKeepsItsArgument)
{
    FlipbookSprite* book = addBook("book", 10);
    book->setMode(false, easeLinear, kPlayModeLoop);
    // The frame times in this test fit 1000/60, 1000/30 and 1000/120 cut to whole milliseconds: 16
    // at the normal rate, 33 at half of it and 8 at double.
    EXPECT_EQ(book->player.frameTime, 16u);
    play(R"(<fade_flipbook_rate flipbook="book" rate="0" duration="1"/>)");
    frame(500);
    EXPECT_EQ(book->player.frameTime, 33u) << "half the rate";
    // One millisecond before the end the book must still be turning. A frame time of 0, the stop,
    // may only come with the last step.
    frame(499);
    EXPECT_NE(book->player.frameTime, 0u);
    frame(1);
    EXPECT_EQ(book->player.frameTime, 0u);
    // The fade leaves its argument behind as the player's modifier: a set value here, a factor for
    // "*2" below.
    EXPECT_EQ(book->player.rateModifier.operation, kModifierSet);

    // A new flipbook and mode give the second fade a fresh start after the stop.
    book->setFlipbook(test::flipbookOfPages(10, "other"), 0, 0);
    book->player.setMode(false, easeLinear, kPlayModeLoop);
    play(R"(<fade_flipbook_rate flipbook="book" rate="*2" duration="1"/>)");
    frame(999);
    FlipbookPlayer& player = book->player;
    // The part of the current run already played: time since its start over the length of the run.
    // A shorter frame time alone would make this jump, so the start of the run has to be moved
    // along with it.
    double before = static_cast<double>(player.lastUpdate - player.runStart) / (player.frameTime * player.runLength);
    frame(1);
    EXPECT_EQ(player.frameTime, 8u);
    EXPECT_EQ(player.rateModifier.operation, kModifierMultiply);
    double after = static_cast<double>(player.lastUpdate - player.runStart) / (player.frameTime * player.runLength);
    EXPECT_NEAR(after, before, 0.15) << "the phase of the pages is kept";
    play(R"(<fade_flipbook_rate flipbook="hero" rate="0" duration="1"/>)");
    EXPECT_EQ(actions::FadeFlipbookRate::stateCount(), 0u) << "a sprite that is no flipbook does nothing";
}

// Adds an oven carrying a transformer and a loaf to put into it. Dough becomes bread in 3 seconds
// and is used up; ash takes 0.2 seconds, is kept, and names no output value.
class TransformItemTest : public TimedActionsTest {
protected:
    TransformItemTest()
    {
        test::ParsedDocument element(R"(<transformer name="oven"><rule input="dough" input_value="1")"
                                     R"( output="bread" output_value="+1.7" time="3"/>)"
                                     R"(<rule input="ash" input_value="1" output="bread" time="0.2")"
                                     R"( destructive="0"/></transformer>)");
        void* slot = nullptr;
        // Hands the parsed element to the registry directly, so the transformer exists without a
        // whole layer document being loaded.
        baseElementRegistry().begin(element.get(), room, nullptr, &slot);
        oven = addSprite(room, "oven");
        // A clock apart from the default one, so a test can stop the oven alone and see which
        // clock the progress follows.
        oven->clock = Clock::get("carrier");
        loaf = addSprite(room, "loaf");
        // The lists are stored in the room under the names that transform() gives as start_actions
        // and end_actions.
        room->actionLists["started"] = listOf(R"(<list><test_mark tag="started"/></list>)");
        room->actionLists["ended"] = listOf(R"(<list><test_mark tag="ended"/></list>)");
        play(R"(<attach_transformer sprite="oven" transformer="oven"/>)");
    }

    // Builds the action with the attributes shared by the tests; the extra text goes in as further
    // attributes.
    static std::string transform(const std::string& extra)
    {
        return R"(<transform_item sprite="oven" item="loaf" progress_attribute="done" start_actions="started")"
               R"( end_actions="ended" )" +
               extra + "/>";
    }

    Sprite* oven = nullptr;
    Sprite* loaf = nullptr;
};

TEST_F(TransformItemTest, TheProgressShowsOnTheDefaultClockAndTheOutputChangesAfterTheTime)
{
    loaf->attributes["dough"] = 1.0f;
    // The oven's clock stands still for the whole test and the progress moves all the same: 1500
    // of 3000 ms is 0.5.
    oven->clock->pause();
    play(transform(""));
    EXPECT_EQ(takeMarks(), Marks{"started"});
    frame(1500);
    EXPECT_FLOAT_EQ(oven->attributes.at("done"), 0.5f);
    // Exactly 3000 ms have passed and the transformation is still under way. It ends only when its
    // time is exceeded, hence the further millisecond.
    frame(1500);
    EXPECT_FLOAT_EQ(oven->attributes.at("done"), 0.999999f) << "never quite 1 while under way";
    EXPECT_FLOAT_EQ(loaf->attributes["bread"], 0.0f);
    frame(1);
    EXPECT_FLOAT_EQ(oven->attributes.at("done"), 0.0f);
    // 0 + 1.7 is cut to 1, as force_int is on unless the action turns it off.
    EXPECT_FLOAT_EQ(loaf->attributes.at("bread"), 1.0f) << "whole numbers with force_int";
    EXPECT_FLOAT_EQ(loaf->attributes.at("dough"), 0.0f) << "a destructive rule clears its input";
    EXPECT_EQ(takeMarks(), Marks{"ended"});

    // The destructive rule has set the dough to 0, so it has to be put back for the rule to match
    // again.
    loaf->attributes["dough"] = 1.0f;
    play(transform(R"(force_int="0")"));
    // A frame of no time shows the lower bound of the progress. The 3001 ms after it go past the
    // end, and 1 + 1.7 stays 2.7 without force_int.
    frame(0);
    EXPECT_FLOAT_EQ(oven->attributes.at("done"), 0.000001f) << "never quite 0 either";
    frame(3001);
    EXPECT_FLOAT_EQ(loaf->attributes.at("bread"), 2.7f);

    // Only the ash matches now, since the dough has been used up again. The bread of 2.7 is made
    // whole and becomes 2.
    loaf->attributes["ash"] = 1.0f;
    play(transform(""));
    frame(300);
    EXPECT_FLOAT_EQ(loaf->attributes.at("ash"), 1.0f) << "a rule that is not destructive keeps its input";
    EXPECT_FLOAT_EQ(loaf->attributes.at("bread"), 2.0f) << "without an output value the output is kept, made whole";
}

TEST_F(TransformItemTest, WithoutATransformerOrARuleTheActionIsCompleteAtItsStart)
{
    takeMarks();
    // The loaf carries no transformer. The action completes in spite of wait="1", and its start
    // list does not run, as no "started" mark appears.
    play(R"(<transform_item sprite="loaf" item="loaf" start_actions="started" wait="1"/><test_mark tag="on"/>)");
    // The oven has its transformer, but the loaf has neither dough nor ash, so no rule applies.
    play(transform(R"(wait="1")") + R"(<test_mark tag="no rule"/>)");
    EXPECT_EQ(takeMarks(), (Marks{"on", "no rule"}));
    EXPECT_EQ(actions::TransformItem::stateCount(), 0u);
}

TEST_F(TimedActionsTest, DelaysHoldTheListForTheirTime)
{
    play(R"(<delay/><test_mark tag="next"/>)");
    EXPECT_TRUE(takeMarks().empty());
    tick();
    EXPECT_EQ(takeMarks(), Marks{"next"}) << "no time still waits one tick";

    hero->attributes["speed"] = 0.0f;
    play(R"(<delay attribute="speed" invert="1"/><test_mark tag="late"/>)");
    // With invert the delay is 1 / speed. A speed of 0 is raised to 0.0001, which gives 10000
    // seconds or 10000000 ms; this frame stops one short of that.
    frame(9999999);
    EXPECT_TRUE(takeMarks().empty());
    frame(1);
    EXPECT_EQ(takeMarks(), Marks{"late"}) << "1 / 0.0001 seconds";

    // When the named sprite is not found the delay is dropped altogether, and the amount of 5 is
    // not used either.
    play(R"(<delay sprite="nobody" attribute="speed" amount="5"/><test_mark tag="at once"/>)");
    EXPECT_EQ(takeMarks(), Marks{"at once"});
    hero->clock = Clock::get("own");
    hero->clock->pause();
    // Naming a sprite puts the delay on that sprite's clock. The 1000 ms pass while it is paused
    // and do not count; the 500 ms after the resume do.
    play(R"(<delay sprite="hero" amount="0.5"/><test_mark tag="own clock"/>)");
    frame(1000);
    EXPECT_TRUE(takeMarks().empty()) << "the sprite's clock is paused";
    hero->clock->resume(true);
    frame(500);
    EXPECT_EQ(takeMarks(), Marks{"own clock"});
    EXPECT_EQ(actions::Delay::stateCount(), 0u);
}

TEST_F(TimedActionsTest, SetAnglesTurnTheShortWayAndAnglesAreNormalisedAtTheEnd)
{
    // All start at 10 degrees. "350" turns back by 20, passing 0 and ending at -10, written as
    // 350. "+350" goes the whole way, through 185 to 360, written as 0. "-30" is at -5 halfway,
    // not yet normalised, and ends at -20, written as 340.
    const struct {
        const char* angle;
        float half;
        float end;
    } cases[] = {
        {"350", 0.0f, 350.0f},
        {"+350", 185.0f, 0.0f},
        {"-30", -5.0f, 340.0f},
    };
    for (const auto& c : cases) {
        hero->angle = 10.0f * kDegree;
        play(std::string(R"(<fade_angle duration="1" angle=")") + c.angle + "\"/>");
        frame(500);
        EXPECT_NEAR(hero->angle, c.half * kDegree, 1e-4f) << c.angle;
        frame(500);
        EXPECT_NEAR(hero->angle, c.end * kDegree, 1e-4f) << c.angle;
    }
}

TEST_F(TimedActionsTest, MatchedMembersOrbitAMainSpriteThatMoves)
{
    hero->location = {100.0f, 100.0f};
    star->location = {150.0f, 100.0f};
    star->angle = 0.1f;
    play(R"(<fade_angle sprite_set="sky" angle="+90" duration="1"/>)");
    // The hero moves after the fade has taken its start values. The star keeps the offset of (50,
    // 0) it had then, turned by 45 degrees at half time, and is placed around the hero's new
    // location.
    hero->location = {200.0f, 100.0f};
    frame(500);
    KestoPoint offset{50.0f, 0.0f};
    offset.rotate(45.0f * kDegree);
    EXPECT_NEAR(star->location.x, 200.0f + offset.x, 1e-3f);
    EXPECT_NEAR(star->location.y, 100.0f + offset.y, 1e-3f);
    // The member turns by the same angle as it travels around the circle, starting from its own
    // 0.1.
    EXPECT_NEAR(star->angle, 0.1f + 45.0f * kDegree, 1e-5f);
    frame(500);

    star->location = {150.0f, 100.0f};
    // The second turn adds another 90 degrees, 180 in all. The third frame goes beyond its end,
    // where the angle has to stay.
    play(R"(<fade_angle sprite_set="sky" angle="+90" move="0" duration="1"/>)");
    frame(500);
    frame(500);
    frame(500);
    EXPECT_FLOAT_EQ(star->location.x, 150.0f) << "without move each turns on the spot";
    EXPECT_NEAR(star->angle, 0.1f + 180.0f * kDegree, 1e-5f);
}

TEST_F(TimedActionsTest, AnEndlessTurnGoesOnUntilOvertaken)
{
    // With infinite the duration is the time for one turn of 90 degrees, so two seconds give 180
    // and the State is still held.
    play(R"(<fade_angle angle="+90" infinite="1" duration="1"/>)");
    frame(1000);
    frame(1000);
    EXPECT_NEAR(hero->angle, 180.0f * kDegree, 1e-5f);
    EXPECT_EQ(actions::FadeAngle::stateCount(), 1u);
    // The turn does not end by itself, so a waiting action would not get its turn. It takes a
    // forced one to end it and free its State.
    play(R"(<fade_scale force="1"/>)");
    frame();
    EXPECT_EQ(actions::FadeAngle::stateCount(), 0u);
}

TEST_F(TimedActionsTest, APlayCompletesWhenThePlayerLeavesItsMode)
{
    FlipbookSprite* book = addBook("book", 5);
    book->setMode(false, easeLinear, kPlayModeLoop);
    for (bool reverse : {false, true}) {
        play(std::string(R"(<play_flipbook flipbook="book" reverse=")") + (reverse ? "1" : "0") +
             R"("><test_mark tag="played"/></play_flipbook>)");
        std::uint32_t playing = reverse ? kPlayModeReverse : kPlayModePlay;
        EXPECT_EQ(book->player.mode, playing);
        int ticks = 0;
        // takeMarks() empties the log, so the loop ends on the tick that ran the play's own list.
        // Up to then the player must stay in the mode of the play; the limit of 50 ends a play
        // that never completes.
        while (takeMarks().empty() && ticks < 50) {
            EXPECT_EQ(book->player.mode, playing);
            frame(20);
            ++ticks;
        }
        EXPECT_NE(book->player.mode, playing);
        // Rules out a play that completes at once without showing its pages.
        EXPECT_GT(ticks, 2);
    }
}

TEST_F(TimedActionsTest, APlayOfANewFlipbookWaitsForItToLoad)
{
    test::TempFolder folder;
    folder.enter();
    // Reads stay in flight over a few polls, so the new flipbook waits as pending.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    test::writePageDocument(folder, "objects", "door", "<pages><page/><page/><page/></pages>");
    FlipbookSprite* book = addBook("book", 5);
    book->setMode(false, easeLinear, kPlayModeLoop);
    play(R"(<play_flipbook flipbook="book" object="door"><test_mark tag="played"/></play_flipbook>)");
    // The mode is kept for the flipbook still being read, and the old one goes on looping in the
    // meantime.
    EXPECT_EQ(book->pendingMode, kPlayModePlay);
    EXPECT_EQ(book->player.mode, kPlayModeLoop) << "the player still shows the flipbook before";
    for (int ticks = 0; takeMarks().empty() && ticks < 100; ++ticks) {
        // On every tick up to the mark the play is either pending or running; a gap between the
        // two would let the action complete too early.
        EXPECT_TRUE(book->pendingMode == kPlayModePlay || book->player.mode == kPlayModePlay);
        frame(20);
    }
    EXPECT_EQ(book->flipbook->object, "door");
    EXPECT_EQ(book->flipbook->pageCount(), 3u);
    EXPECT_EQ(book->player.mode, kPlayModeLast);
    // The file mode is not part of the fixture, so the test puts it back for those that follow.
    compat::setFileIoMode(compat::FileIoMode::Synchronous);
}

TEST_F(TimedActionsTest, ALayerFadeHoldsItsListUntilItIsDone)
{
    // A layer fade holds its list without a wait attribute, unlike the fades of a sprite.
    play(R"(<fade_layer_foreground duration="1"/><test_mark tag="dark"/>)");
    frame(500);
    EXPECT_EQ(room->foregroundColor, 0x7F000000u);
    EXPECT_TRUE(takeMarks().empty());
    frame(500);
    EXPECT_EQ(room->foregroundColor, 0xFF000000u);
    EXPECT_EQ(takeMarks(), Marks{"dark"}) << "the list goes on in the tick the fade is done";

    room->tint = 0xFFFFFFFFu;
    play(R"(<fade_layer_color red="0" green="0" blue="0" duration="1" clock="own"/>)");
    // The clock is paused right after the fade is taken. Had it followed the default clock, the
    // tint would be half faded after this frame.
    Clock::get("own")->pause();
    frame(500);
    EXPECT_EQ(room->tint, 0xFFFFFFFFu) << "on the named clock";
    Clock::get("own")->resume(true);
    // A layer that is not found gives nothing to wait for, and the list goes on within play().
    play(R"(<fade_layer_background layer="nowhere" duration="1"/><test_mark tag="none"/>)");
    EXPECT_EQ(takeMarks(), Marks{"none"});
}

TEST_F(TimedActionsTest, SnappingNeedsAPointer)
{
    hero->location = {7.0f, 8.0f};
    // The scene has no pointer, so the action has no place to go and must leave the location as it
    // is.
    play("<snap_to_cursor/>");
    EXPECT_FLOAT_EQ(hero->location.x, 7.0f);
    EXPECT_FLOAT_EQ(hero->location.y, 8.0f);
}

TEST_F(TimedActionsTest, ALayerDestroyedUnderRunningFadesCancelsThemAndFreesTheQueue)
{
    Layer* attic = pushLayer("attic");
    Sprite* owl = addSprite(attic, "owl");
    play(R"(<fade_layer_color layer="attic" duration="1" red="0"/>)");
    // Two queues are at work. The owl's fade belongs to the owl, while the other three actions
    // belong to the hero: the scale fade runs, the transformation waits behind it, and the aspect
    // fade waits behind that. Removing the attic takes away the item of the one in the middle.
    play(R"(<fade_alpha sprite="attic:owl" alpha="0" duration="1"/>)"
         R"(<fade_scale scale="2" duration="1"/>)"
         R"(<transform_item item="attic:owl"><not_started><test_mark tag="skipped"/></not_started></transform_item>)"
         R"(<fade_aspect aspect="3" duration="1"/>)");
    frame(500);
    EXPECT_FLOAT_EQ(hero->scale, 1.5f);
    EXPECT_EQ(alphaOf(owl), 127u);
    LayerStack::remove(attic);
    EXPECT_TRUE(settle());
    EXPECT_FLOAT_EQ(hero->scale, 2.0f);
    // Stopping an action because its item is gone runs none of its lists, not even not_started.
    EXPECT_TRUE(takeMarks().empty()) << "the transformation of the attic's item was stopped before its turn";
    EXPECT_FLOAT_EQ(hero->aspect, 3.0f) << "the barrier let the later fade through";
    EXPECT_EQ(statesHeld(), 0u);
}

// Uses the character scene instead of the fixture above, and needs only the actions registered on
// top of it.
class CharacterMoveTest : public test::CharacterScene {
protected:
    CharacterMoveTest() { registerSceneActions(); }
};

TEST_F(CharacterMoveTest, ACharacterMovesAtItsOwnSpeedWhateverTheDuration)
{
    Character* hero = addHero(nullptr, {}, 2.0f);
    ASSERT_NE(hero->body, nullptr);
    // Places the body half a second's walk to the left of the target at (200, 100), whatever speed
    // the character was given.
    hero->body->location = {200.0f - 0.5f * hero->speed, 100.0f};
    // The character itself takes the place in the context where the other tests pass the room,
    // with its body as the sprite.
    runActionList(Context{hero, hero->body, nullptr}, nullptr, nullptr,
                  test::listFromText(R"(<move_to target="room:b" duration="5"/>)"), nullptr);
    // Half the speed away: half a second, whatever "duration" says.
    for (int i = 0; i < 24; ++i)
        tick();
    // The half second is spread over 25 ticks of 20 ms, so after 24 the body is just short of the
    // target and the next tick brings it there. By the duration of 5 it would take 250.
    EXPECT_LT(hero->body->location.x, 200.0f);
    tick();
    EXPECT_FLOAT_EQ(hero->body->location.x, 200.0f);
    EXPECT_FLOAT_EQ(hero->body->location.y, 100.0f);
}

} // namespace
} // namespace kesto
