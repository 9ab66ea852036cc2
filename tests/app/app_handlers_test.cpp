/*
 * Checks the action lists that the application keeps in slots for keys and focus changes: when
 * they run, what empties them and who owns them. The setters take a keep flag and a shared pointer
 * to the list, and a layer transition empties the slots set without the flag. Keyboard focus is
 * covered too, as it is cleared by the same transition and by the destruction of the focused
 * sprite.
 */
#include "app/app.h"
#include "core/app_events.h"
#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/keyboard_focus.h"
#include "script/global_handler_list.h"
#include "script/scene_events.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <array>

namespace kesto {
namespace {

class AppHandlersTest : public ::testing::Test {
protected:
    AppHandlersTest() { app.boot(); }
    test::HeadlessApp app;
};

TEST_F(AppHandlersTest, FocusChangesFireOncePerChange)
{
    int lost = 0;
    int gained = 0;
    int events = 0;
    setLostFocusActions(false, test::countingList(&lost));
    setGainFocusActions(false, test::countingList(&gained));
    Event<EventAppFocusArgListType>::connect([&](const EventAppFocusArgListType&) { ++events; });

    App::setAppFocus(false);
    EXPECT_EQ(events, 0) << "the flag starts false";
    // Three calls but two changes: the second false repeats the state and fires nothing, so there
    // is one gain, one loss and two events.
    App::setAppFocus(true);
    App::setAppFocus(false);
    App::setAppFocus(false);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(App::hasFocus());
}

TEST_F(AppHandlersTest, KeyListsRunWhenSet)
{
    std::array<int, 4> runs{};
    App::runHelpActions(); // nothing set: nothing happens
    setHelpActions(false, test::countingList(&runs[0]));
    setEscapeActions(false, test::countingList(&runs[1]));
    setEnterActions(false, test::countingList(&runs[2]));
    setMissedKeyActions(false, test::countingList(&runs[3]));
    App::runHelpActions();
    App::runEscapeActions();
    App::runEscapeActions();
    App::runEnterActions();
    App::runMissedKeyActions();
    // Escape was called twice and counts 2, so a list stays in its slot after it has run.
    EXPECT_EQ(runs, (std::array<int, 4>{1, 2, 1, 1}));

    // An empty pointer clears the slot, and the count stays at 2.
    setEscapeActions(false, SharedPtr<ActionList>());
    App::runEscapeActions();
    EXPECT_EQ(runs[1], 2);
}

TEST_F(AppHandlersTest, LayerTransitionEmptiesListsWithoutKeepAndClearsKeyboardFocus)
{
    int kept = 0;
    int dropped = 0;
    setHelpActions(true, test::countingList(&kept));
    setEnterActions(false, test::countingList(&dropped));
    // A made-up address, not a sprite. This works as long as the focus code just stores and
    // compares the pointer and doesn't read through it.
    auto* sprite = reinterpret_cast<Sprite*>(0x1000);
    App::setKeyboardFocus(sprite);

    resetScreenState();
    App::runHelpActions();
    App::runEnterActions();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(App::keyboardFocus(), nullptr);
}

TEST_F(AppHandlersTest, DestroyedFocusSpriteIsForgotten)
{
    auto* focus = reinterpret_cast<Sprite*>(0x1000);
    auto* other = reinterpret_cast<Sprite*>(0x2000);
    App::setKeyboardFocus(focus);
    // The destruction of another sprite must leave the focus alone; the pointers are compared.
    fireEvent<EventDestroyingSpriteArgListType>(other);
    EXPECT_EQ(App::keyboardFocus(), focus);
    fireEvent<EventDestroyingSpriteArgListType>(focus);
    EXPECT_EQ(App::keyboardFocus(), nullptr);
}

TEST_F(AppHandlersTest, SlotSharesTheListAndItsStrongFlag)
{
    int runs = 0;
    SharedPtr<ActionList> list = test::countingList(&runs);
    SharedPtr<ActionList> weak = list.weak();
    setHelpActions(false, weak);
    EXPECT_FALSE(App::handlerList(HandlerSlot::Help).actions.isStrong());
    // This was the one strong reference, as the slot was given a weak one, so the list dies here
    // and the slot reads as empty.
    list.reset();
    EXPECT_TRUE(App::handlerList(HandlerSlot::Help).actions.isEmpty()) << "a weak slot does not keep the list";
}

} // namespace
} // namespace kesto
