// The handler-list setters, which fill the application's handler slots from
// script, and "set_keyboard_focus", which chooses the sprite that takes the
// typed characters.

#include "app/app.h"
#include "core/app_lifetime.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/keyboard_focus.h"
#include "scene/script/action_registration.h"
#include "scene/script/named_lookup.h"
#include "script/global_handler_list.h"
#include "tests/support/layer_stack_probes.h"
#include "tests/support/packed_data.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Calls = std::vector<std::string>;

// Logs "gain <name> <restrict>" and "lose <name>" in one list for every
// sprite, so the tests see the order of the calls.
class FocusSprite : public test::TestSprite {
public:
    // The sprite keeps a reference to the caller's list and not a copy, so that list has to
    // outlive every gain or lose call made on the sprite.
    FocusSprite(std::string name, Calls& calls) : test::TestSprite(std::move(name)), calls_(calls) {}
    // The flag becomes the last character of the entry: with true a sprite named "first" logs
    // "gain first 1", with false "gain first 0".
    void gainKeyboardFocus(bool restrictKeys) override
    {
        calls_.push_back("gain " + name + (restrictKeys ? " 1" : " 0"));
    }
    void loseKeyboardFocus() override { calls_.push_back("lose " + name); }

private:
    Calls& calls_;
};

class KeyboardFocusActionTest : public test::ScreenActionScene {
protected:
    // The board is loaded in the initialiser list because add() in the body already puts sprites
    // on it.
    KeyboardFocusActionTest() : board(loadLayer("board", true, true, nullptr))
    {
        registerActions();
        first = add("first");
        second = add("second");
    }

    // The name given here is what the actions' sprite attribute is matched against. The layer
    // receives the sprite and the fixture keeps just a plain pointer.
    Sprite* add(const char* name)
    {
        auto* sprite = new FocusSprite(name, calls);
        board->addSprite(sprite, nullptr);
        return sprite;
    }
    // The calls the actions of the text made.
    Calls run(const char* actions)
    {
        // Clearing first means that the result holds only the calls caused by this text, whatever
        // was logged during the setup before it.
        calls.clear();
        EXPECT_TRUE(runActions(board, actions));
        return calls;
    }

    // Has to stay declared ahead of the pointers and be constructed before add() runs, since each
    // sprite stores a reference to it.
    Calls calls;
    Layer* board;
    Sprite* first = nullptr;
    Sprite* second = nullptr;
};

TEST_F(KeyboardFocusActionTest, TheFocusMovesFromSpriteToSprite)
{
    // Nobody held the focus before, so there is a gain without a lose.
    EXPECT_EQ(run(R"(<set_keyboard_focus sprite="first" restrict_keys="1"/>)"), (Calls{"gain first 1"}));
    EXPECT_EQ(App::keyboardFocus(), first);
    // Naming the present holder again logs neither a lose nor a gain, even though restrict_keys is
    // now left out.
    EXPECT_EQ(run(R"(<set_keyboard_focus sprite="first"/>)"), Calls{}) << "the holder is not told again";
    // The old holder is told before the new one. Without restrict_keys the flag arrives as false,
    // hence the 0.
    EXPECT_EQ(run(R"(<set_keyboard_focus sprite="second"/>)"), (Calls{"lose first", "gain second 0"}));
    EXPECT_EQ(App::keyboardFocus(), second);
}

TEST_F(KeyboardFocusActionTest, AnEmptyOrUnresolvedPathTakesTheFocusAway)
{
    for (const char* element : {"<set_keyboard_focus/>", R"(<set_keyboard_focus sprite="nowhere"/>)"}) {
        // Gives each element a holder to take the focus from. Anything this call logs is dropped
        // by run().
        App::setKeyboardFocus(first);
        EXPECT_EQ(run(element), (Calls{"lose first"})) << element;
        EXPECT_EQ(App::keyboardFocus(), nullptr) << element;
        EXPECT_EQ(run(element), Calls{}) << "nothing holds the focus: " << element;
    }
}

// A screen with a list that marks "back", and a second screen to change to.
class HandlerActionsTest : public test::ScreenActionScene {
protected:
    HandlerActionsTest()
    {
        registerActions();
        // The application empties its slots at layer transitions.
        App::connectStartupHooks();
        // Only "hall" has the "back" list. After a change to "cellar", a mark can therefore come
        // only from a list that a slot has kept.
        test::DataFiles files = layerFiles("hall", "<layer><action_list name=\"back\"><test_mark tag=\"back\"/>"
                                                   "</action_list></layer>");
        test::DataFiles cellar = layerFiles("cellar");
        files.insert(files.end(), cellar.begin(), cellar.end());
        EXPECT_TRUE(data.pack(files));
        hall = loadedLayer("hall");
        test::markLog().clear();
    }

    // Sets the screen and ticks until it has loaded.
    static void changeScreen(const char* screen)
    {
        // The action runs from whichever layer is on top at that moment, so the helper also works
        // for a second change, when "hall" has already been replaced.
        runActions(LayerStack::top(), std::string("<set_screen screen=\"") + screen + "\"/>");
        test::tickScene();
        EXPECT_EQ(test::stackNames(), (test::Names{screen}));
        // A count above zero shows that the new screen was still loading when it came onto the
        // stack.
        EXPECT_GT(test::ticksToLoad(LayerStack::top()), 0);
    }

    // The layer the fixture loaded first. A screen change takes it off the stack, so tests use
    // LayerStack::top() from then on.
    Layer* hall = nullptr;
};

TEST_F(HandlerActionsTest, EachActionFillsItsSlot)
{
    const struct {
        const char* action;
        HandlerSlot slot;
    } cases[] = {
        {"set_portrait_actions", HandlerSlot::Portrait},
        {"set_landscape_actions", HandlerSlot::Landscape},
        {"set_help_actions", HandlerSlot::Help},
        {"set_gain_focus_actions", HandlerSlot::GainFocus},
        {"set_lost_focus_actions", HandlerSlot::LostFocus},
        {"set_exit_request_actions", HandlerSlot::ExitRequest},
        {"set_escape_actions", HandlerSlot::Escape},
        {"set_enter_actions", HandlerSlot::Enter},
        {"set_missed_key_actions", HandlerSlot::MissedKey},
    };
    for (const auto& c : cases) {
        const std::string action = c.action;
        // Refers to the application's own slot, so the checks below see every change without
        // fetching it again.
        GlobalHandlerList& slot = App::handlerList(c.slot);
        EXPECT_TRUE(runActions(hall, "<" + action + R"( action_list="back" keep="1"/>)"));
        EXPECT_TRUE(slot.actions == findActionList("back", hall)) << action;
        EXPECT_TRUE(slot.keep) << action;
        // Exactly the slot of this case may be filled. That also relies on the case before having
        // left its slot empty, which the two runs at the end of the loop body do.
        for (int other = 0; other < kHandlerSlotCount; ++other)
            EXPECT_EQ(other == static_cast<int>(c.slot), !App::handlerList(HandlerSlot(other)).actions.isEmpty())
                << action << " fills slot " << other;

        // A reference that finds nothing empties the slot and keeps the flag
        // given; an empty one clears the flag too.
        runActions(hall, "<" + action + R"( action_list="nowhere" keep="1"/>)");
        EXPECT_TRUE(slot.actions.isEmpty()) << action;
        EXPECT_TRUE(slot.keep) << action;
        runActions(hall, "<" + action + R"( keep="1"/>)");
        EXPECT_TRUE(slot.actions.isEmpty()) << action;
        EXPECT_FALSE(slot.keep) << action;
    }
}

TEST_F(HandlerActionsTest, AListSetWithKeepSurvivesAScreenChangeAndOneWithoutIsEmptied)
{
    // Both slots get the same list, so the number of marks tells which survived: two would mean
    // that the enter list was kept as well, none that the escape list was lost.
    runActions(hall, R"(<set_escape_actions action_list="back" keep="1"/><set_enter_actions action_list="back"/>)");
    changeScreen("cellar");
    App::runEscapeActions();
    App::runEnterActions();
    EXPECT_EQ(test::takeMarks(), (test::Names{"back"})) << "the escape list outlives its screen";

    // A kept list would survive the next change too, so it is first replaced by a reference that
    // finds nothing, this time without keep.
    runActions(LayerStack::top(), R"(<set_escape_actions action_list=":nowhere"/>)");
    changeScreen("hall");
    // The screen on top has a "back" list again, but loading it does not refill the slot.
    App::runEscapeActions();
    EXPECT_TRUE(test::takeMarks().empty()) << "Escape does nothing until a new list is set";
    runActions(LayerStack::top(), R"(<set_escape_actions action_list="back"/>)");
    App::runEscapeActions();
    EXPECT_EQ(test::takeMarks(), (test::Names{"back"}));
}

TEST_F(HandlerActionsTest, SettingTheExitRequestListLetsExitRequestsThroughAgain)
{
    runActions(hall, "<suspend_exit_request/>");
    ASSERT_TRUE(App::isExitSuspended());
    App::requestExit(true);
    EXPECT_TRUE(test::takeMarks().empty()) << "the request is held back";

    // Besides filling the slot, this action lifts the suspension.
    runActions(hall, R"(<set_exit_request_actions action_list="back"/>)");
    EXPECT_FALSE(App::isExitSuspended());
    App::requestExit(true);
    // One mark and not two: the request made during the suspension is not replayed once the list
    // is set.
    EXPECT_EQ(test::takeMarks(), (test::Names{"back"})) << "the user's request runs the list";
}

} // namespace
} // namespace kesto
