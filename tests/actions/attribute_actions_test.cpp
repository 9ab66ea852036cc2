// The attribute actions run from documents: writes with their clamps, the
// comparisons, and listeners that run their lists when the writes are
// announced at the next tick.

#include "actions/attribute_actions.h"
#include "actions/binding_actions.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/layer_stack.h"
#include "script/action_runs.h"
#include "script/scene_events.h"
#include "script/watched.h"
#include "tests/support/action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::TestSprite;

// Scene with one layer holding the sprites "card" and "other" and two action lists for listeners
// to run. A test writes attributes through act(), which posts the updates, and calls dispatch() to
// deliver them; the marks left by the lists then show which listeners ran, in which order and
// about which sprite.
class AttributeActionsTest : public test::ActionScene {
protected:
    AttributeActionsTest() : room(pushLayer("room"))
    {
        connectWatchedHooks();
        registerAttributeActions();
        registerBindingActions();
        for (const char* name : {"card", "other"})
            addSprite(room, name);
        // The mark carries the name of the sprite the list ran about, so a test sees whom a
        // listener was called for. The raw string needs its own delimiter, because the text itself
        // contains a closing parenthesis followed by a quote.
        room->actionLists["count"] = listOf(R"~(<list><test_mark tag="(sprite)"/></list>)~");
        room->actionLists["second"] = listOf(R"(<list><test_mark tag="second"/></list>)");
    }
    // The sprites go before the hooks that watch them, so that updates still
    // posted find them gone.
    ~AttributeActionsTest() override
    {
        // Runs are stopped while their layers still exist. The queue is then emptied with the
        // hooks still connected, so no posted update is carried over into the next test.
        stopAllActionRuns();
        LayerStack::shutdown();
        dispatch();
        disconnectStartupHooks();
    }

    // Runs the actions about the room, with "card" as the run's sprite.
    void act(const std::string& actions) { run("<list>" + actions + "</list>", Context{room, card(), nullptr}); }
    Sprite* card() const { return room->findSprite("card"); }
    // The updates posted so far reach their listeners.
    static void dispatch() { DeferredCallQueue::instance().run(); }
    // Takes the opening tag of an if_has_attribute element alone; both branches and the closing
    // tag are added here. Returns the mark of the branch that ran, or an empty string when neither
    // did.
    std::string branch(const std::string& condition)
    {
        act(condition + R"(<true><test_mark tag="true"/></true><false><test_mark tag="false"/></false>)" +
            "</if_has_attribute>");
        std::vector<std::string> marks = takeMarks();
        return marks.empty() ? std::string() : marks.back();
    }

    Layer* room;
};

TEST_F(AttributeActionsTest, WritesApplyTheirValueThenTheMinimumThenTheMaximum)
{
    // The modifier is applied first and the limits after it. 3 - 5 gives -2, which the default
    // minimum raises to 0 but a minimum of -10 lets stand. 2 * 3 gives 6, which the maximum lowers
    // to 5, and =-7 is raised to -3. An empty value changes nothing, yet the -4 is still raised to
    // 0.
    struct Case {
        float before;
        const char* attributes;
        float after;
    };
    const Case cases[] = {
        {3.0f, R"(value="-5")", 0.0f},
        {3.0f, R"(value="-5" min="-10")", -2.0f},
        {0.0f, R"(value="10" max="8")", 8.0f},
        {-4.0f, R"(value="")", 0.0f},
        {2.0f, R"(value="*3" min="1" max="5")", 5.0f},
        {2.0f, R"(value="=-7" min="-3")", -3.0f},
        {2.0f, R"(value="/4")", 0.5f},
    };
    for (const Case& c : cases) {
        // Set directly in the map, so the starting value goes through neither the modifier nor the
        // limits.
        card()->attributes["hp"] = c.before;
        act(std::string("<set_attribute attribute=\"hp\" ") + c.attributes + "/>");
        EXPECT_FLOAT_EQ(card()->attributes["hp"], c.after) << c.attributes;
    }
    // A sprite name that does not resolve drops the write instead of falling back to the run's own
    // sprite: "card" keeps the 0.5 of the last case.
    act(R"(<set_attribute sprite="nobody" attribute="hp" value="7"/>)");
    EXPECT_FLOAT_EQ(card()->attributes["hp"], 0.5f);
}

TEST_F(AttributeActionsTest, AWriteIsAnnouncedAtTheNextTickEvenWhenNothingChanged)
{
    std::vector<std::string> heard;
    // The handler holds a reference to the local list, so it has to be disconnected before the
    // test returns.
    int id = Event<EventSpriteAttributeUpdatedArgListType>::connect(
        [&heard](const EventSpriteAttributeUpdatedArgListType& args) { heard.push_back(args.name); });
    card()->attributes["hp"] = 4.0f;
    act(R"(<set_attribute attribute="hp" value=""/>)");
    EXPECT_TRUE(heard.empty()) << "not inside the write";
    dispatch();
    EXPECT_EQ(heard, (std::vector<std::string>{"hp"}));
    EXPECT_FLOAT_EQ(card()->attributes["hp"], 4.0f);

    // A sprite destroyed before the announcement is not announced.
    Sprite* other = room->findSprite("other");
    act(R"(<set_attribute sprite="other" attribute="gone" value="1"/>)");
    // The update for "other" is already posted when the sprite is deleted, so the dispatch below
    // has to notice that its sprite is gone.
    room->removeSprite(other);
    delete other;
    dispatch();
    EXPECT_EQ(heard, (std::vector<std::string>{"hp"}));
    Event<EventSpriteAttributeUpdatedArgListType>::disconnect(id);
}

TEST_F(AttributeActionsTest, ComparisonsCreateTheAttributeAndAMissingSpriteTakesTheFalseList)
{
    EXPECT_EQ(branch(R"(<if_has_attribute attribute="hp">)"), "false");
    // Counted before the next line uses operator[], which would create the attribute itself and
    // hide a read that did not.
    ASSERT_EQ(card()->attributes.count("hp"), 1u) << "the read created it";
    EXPECT_FLOAT_EQ(card()->attributes["hp"], 0.0f);
    card()->attributes["hp"] = 1.0f;
    EXPECT_EQ(branch(R"(<if_has_attribute attribute="hp">)"), "true");
    card()->attributes["hp"] = 2.5f;
    // An exact comparison wants equality, so 2.5 fails against 2; without it, reaching the value
    // is enough and 2.5 passes.
    EXPECT_EQ(branch(R"(<if_has_attribute attribute="hp" value="2" exact="1">)"), "false");
    EXPECT_EQ(branch(R"(<if_has_attribute attribute="hp" value="2">)"), "true");
    card()->attributes["hp"] = 2.0f;
    EXPECT_EQ(branch(R"(<if_has_attribute attribute="hp" value="2" exact="1">)"), "true");
    // An attribute read as 0 would reach -100, so the false branch shows that the missing sprite
    // itself decides.
    EXPECT_EQ(branch(R"(<if_has_attribute sprite="nobody" attribute="hp" value="-100">)"), "false");
}

TEST_F(AttributeActionsTest, AListenerThatDoesNotPersistRunsOnceAfterTheFirstAnnouncementAndIsGone)
{
    // Two writes post two updates. The first one runs the listener and removes it, so one mark is
    // expected and not two.
    act(R"(<attach_attribute_listener name="l" attribute="hp" actions="count" persist="0"/>)"
        R"(<set_attribute attribute="hp" value="1"/><set_attribute attribute="hp" value="2"/>)");
    EXPECT_TRUE(takeMarks().empty()) << "nothing runs inside the write";
    dispatch();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"card"})) << "the second update finds no listener";
    EXPECT_EQ(card()->findAttached("l"), nullptr);
    act(R"(<set_attribute attribute="hp" value="3"/>)");
    dispatch();
    EXPECT_TRUE(takeMarks().empty());
}

TEST_F(AttributeActionsTest, ListenersHearOnlyTheirSpriteAndNameAndRunInTheOrderTheyWereMade)
{
    act(R"(<attach_attribute_listener name="a" attribute="hp" actions="count"/>)"
        R"(<attach_attribute_listener name="b" attribute="hp" actions="second"/>)");
    // "hp_max" begins with the watched name, which catches a match by prefix, and "other" carries
    // the same attribute name on a different sprite.
    act(R"(<set_attribute attribute="hp_max" value="1"/><set_attribute sprite="other" attribute="hp" value="1"/>)");
    dispatch();
    EXPECT_TRUE(takeMarks().empty()) << "a longer name and another sprite are not heard";
    act(R"(<set_attribute attribute="hp" value="1"/>)");
    dispatch();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"card", "second"}));
    act(R"(<detach_object name="a"/><set_attribute attribute="hp" value="1"/>)");
    dispatch();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"second"}));
    // Neither "c" nor "d" can be made, and "a" was detached above, so "b" is the one object left
    // attached.
    act(R"(<attach_attribute_listener name="c" sprite="nobody" attribute="hp" actions="count"/>)"
        R"(<attach_attribute_listener name="d" attribute="hp" actions="nothing"/>)");
    EXPECT_EQ(card()->attached.size(), 1u) << "without a sprite or a list nothing is attached";
}

TEST_F(AttributeActionsTest, AListenerThatWritesItsOwnAttributeRunsOncePerTick)
{
    // The list's own write posts another update while the queue is being run. That update waits
    // for the next dispatch, otherwise the first dispatch would never end.
    room->actionLists["again"] =
        listOf(R"(<list><test_mark tag="run"/><set_attribute attribute="hp" value="+1"/></list>)");
    act(R"(<attach_attribute_listener name="l" attribute="hp" actions="again"/><set_attribute attribute="hp"/>)");
    for (int tick = 1; tick <= 3; ++tick) {
        dispatch();
        EXPECT_EQ(takeMarks().size(), 1u) << tick;
    }
    // The first write has no value and leaves 0, and each of the three runs adds 1.
    EXPECT_FLOAT_EQ(card()->attributes["hp"], 3.0f);
}

// A listener's list runs about the watched sprite alone: no layer.
TEST_F(AttributeActionsTest, AListenerMadeOrRemovedByAnotherListenersListTakesEffectAtOnce)
{
    // The list name is qualified with its layer because a listener's run has no layer of its own
    // to look "second" up in.
    room->actionLists["make"] = listOf(
        R"(<list><attach_attribute_listener name="new" attribute="hp" actions="room:second"/></list>)");
    room->actionLists["remove"] = listOf(R"(<list><detach_object name="later"/></list>)");
    // Listeners run in the order made. "maker" attaches "new" and "remover" detaches "later"
    // before its turn comes, so neither leaves a mark for this update. Both makers of change run
    // once and are gone.
    act(R"(<attach_attribute_listener name="maker" attribute="hp" actions="make" persist="0"/>)"
        R"(<attach_attribute_listener name="remover" attribute="hp" actions="remove" persist="0"/>)"
        R"(<attach_attribute_listener name="later" attribute="hp" actions="count"/>)"
        R"(<set_attribute attribute="hp"/>)");
    dispatch();
    EXPECT_EQ(takeMarks(), std::vector<std::string>{}) << "the removed listener is not called, the new one waits";
    act(R"(<set_attribute attribute="hp"/>)");
    dispatch();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"second"}));
    // The one object left is "new": the other three have removed themselves or been detached.
    EXPECT_EQ(card()->attached.size(), 1u);
}

} // namespace
} // namespace kesto
