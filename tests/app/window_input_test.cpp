/*
 * Runs the program with injected keyboard, mouse and touch messages and checks what they do to the
 * handler lists, the focused sprite, the window and the pointers. A test first registers its steps
 * with at(frame, step); run(n) then plays the frames, with n above the last step's number, and
 * returns the exit code. What one step injects is examined in a later step, when the messages have
 * been handled. The window and its pointers belong to the running program, so they are looked at
 * inside steps, while counters and captured locals can be checked after run.
 */
#include "tests/platform/program_fixture.h"

#include "app/window.h"
#include "app/window_config.h"
#include "platform/compat/win32.h"
#include "scene/input/client_to_view.h"
#include "scene/input/keyboard_focus.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"
#include "scene/sprites/sprite.h"
#include "script/global_handler_list.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"

#include <vector>

namespace kesto::test {
namespace {

class TypingSprite : public TestSprite {
public:
    void keyTyped(int character) override { typed.push_back(character); }
    std::vector<int> typed;
};

// Counts the runs of the four key lists.
class KeyboardTest : public ProgramFixture {
protected:
    // Each list is replaced before the program runs. The lists are shared state that reports into
    // this fixture's counters, so the counters have to live until run has returned.
    KeyboardTest()
    {
        install(HandlerSlot::Enter, &enter);
        install(HandlerSlot::Escape, &escape);
        install(HandlerSlot::Help, &help);
        install(HandlerSlot::MissedKey, &missed);
    }

    static void install(HandlerSlot slot, int* runs)
    {
        App::handlerList(slot).actions = countingList(runs);
        App::handlerList(slot).keep = true;
    }

    // Sends the key going down and no release. Whether it counts as an auto-repeat is told by the
    // repeat argument, not by an earlier press.
    static void press(int key, bool alt = false, bool repeat = false)
    {
        compat::injectKey(key, true, alt, repeat);
    }

    int enter = 0;
    int escape = 0;
    int help = 0;
    int missed = 0;
};

TEST_F(KeyboardTest, EnterAndEscapeRunTheirListsAndOtherCharactersGoToTheFocusedSprite)
{
    TypingSprite sprite;
    // No sprite has the focus yet, so "q" has nowhere to go and runs the missed-key list.
    at(2, [] {
        press(VK_RETURN);
        press(VK_ESCAPE);
        compat::injectText(u"q");
    });
    at(3, [&] {
        App::setKeyboardFocus(&sprite);
        compat::injectText(u"h\u00e9");
        // Control is held only around Return, which turns its character from 13 into 10. The
        // release keeps it from affecting later keys.
        compat::injectKey(VK_CONTROL, true);
        press(VK_RETURN);
        compat::injectKey(VK_CONTROL, false);
    });

    EXPECT_EQ(run(5), 0);

    EXPECT_EQ(enter, 2) << "carriage return, and line feed from Ctrl+Enter";
    EXPECT_EQ(escape, 1);
    EXPECT_EQ(missed, 1) << "a character without a focused sprite";
    // The line feed is absent although the sprite had the focus: the enter list takes it before
    // the focused sprite is considered.
    EXPECT_EQ(sprite.typed, (std::vector<int>{'h', 0xE9}));
}

// A character message as the system sends it, with its repeat count.
void postCharacter(WPARAM character, LPARAM repeats)
{
    // WM_CHAR carries its repeat count in the low 16 bits of LPARAM, so a small number passed
    // whole is a message with just that count.
    PostMessageW(mainWindow()->hwnd, WM_CHAR, character, repeats);
}

TEST_F(KeyboardTest, EnterAndEscapeRunOncePerMessageOtherCharactersOncePerRepeat)
{
    TypingSprite sprite;
    // Escape with a count of 3 runs its list once, and characters 13 and 10 run the enter list
    // once each, even with a count of 0. "q" with 2 is missed twice and "w" with 0 not at all,
    // which makes the missed count 2.
    at(2, [] {
        postCharacter(27, 3);
        postCharacter(13, 0);
        postCharacter(10, 2);
        postCharacter('q', 2);
        postCharacter('w', 0);
    });
    at(3, [&] {
        App::setKeyboardFocus(&sprite);
        postCharacter('x', 3);
    });

    EXPECT_EQ(run(5), 0);

    EXPECT_EQ(escape, 1) << "a repeat count of 3";
    EXPECT_EQ(enter, 2) << "repeat counts of 0 and 2";
    EXPECT_EQ(missed, 2);
    EXPECT_EQ(sprite.typed, (std::vector<int>{'x', 'x', 'x'}));
}

TEST_F(KeyboardTest, F1RunsHelpOncePerPressOnlyWhileF1HelpIsOn)
{
    // F1 help is not switched on first, so the test relies on its being on by default.
    at(2, [] {
        press(VK_F1);
        press(VK_F1, false, true);
        press(VK_F1, false, true);
    });
    at(3, [&] {
        EXPECT_EQ(help, 1) << "auto-repeats do not run it again";
        // The setting is looked at when the key arrives, so a change made while the program runs
        // applies to the very next press.
        windowConfig().f1Help = false;
        press(VK_F1);
    });
    at(4, [&] {
        EXPECT_EQ(help, 1) << "f1_help off";
        // This command does not come in as an F1 key press, so the setting that is now off does
        // not hold it back.
        compat::injectAppCommand(APPCOMMAND_HELP);
    });

    EXPECT_EQ(run(6), 0);

    EXPECT_EQ(help, 2) << "the keyboard's help command runs it whatever f1_help says";
}

TEST_F(KeyboardTest, AltEnterSwitchesFullScreenOnlyWhileEnabledAndOncePerPress)
{
    // This and the two other results start as the opposite of what is expected, so a step that
    // never ran would fail the test.
    bool afterDisabled = true;
    bool afterFirst = false;
    at(2, [] { press(VK_RETURN, true); });
    at(3, [&] {
        afterDisabled = mainWindow()->fullScreen;
        windowConfig().altEnterFullscreen = true;
        // An odd number of auto-repeats: were each to switch, the window
        // would end windowed.
        press(VK_RETURN, true);
        press(VK_RETURN, true, true);
        press(VK_RETURN, true, true);
        press(VK_RETURN, true, true);
    });
    at(4, [&] {
        afterFirst = mainWindow()->fullScreen;
        // A new press without the repeat flag switches again, back to a window.
        press(VK_RETURN, true);
    });
    bool afterSecond = true;
    at(5, [&] { afterSecond = mainWindow()->fullScreen; });

    EXPECT_EQ(run(6), 0);

    EXPECT_FALSE(afterDisabled) << "alt_enter_fullscreen is off by default";
    EXPECT_TRUE(afterFirst);
    EXPECT_FALSE(afterSecond);
    // This covers the press at frame 2 as well, when the switch was still disabled.
    EXPECT_EQ(enter, 0) << "Alt+Enter is not a character for the enter list";
}

// Goes through the main window, so it can be called only while the program runs.
Pointer* mousePointer()
{
    return mainWindow()->mousePointer;
}

TEST_F(ProgramFixture, MouseMessagesMovePressAndReleaseTheMousePointer)
{
    int left = pointerButtonIdByName("mouse_left");
    int right = pointerButtonIdByName("mouse_right");
    int middle = pointerButtonIdByName("mouse_middle");
    at(2, [] {
        compat::injectMouseMove(100, 50);
        // Buttons 0, 1 and 2 are left, right and middle. Releasing 1 and 0 in the next step
        // therefore leaves only the middle one held, which shows that a release takes away its own
        // button and no other.
        compat::injectMouseButton(0, true);
        compat::injectMouseButton(1, true);
        compat::injectMouseButton(2, true);
    });
    at(3, [&] {
        Pointer* pointer = mousePointer();
        // Inside a step, a failed ASSERT leaves only that step. The program runs on to its last
        // frame.
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->kind, "mouse");
        EXPECT_TRUE(pointer->cursor.inside);
        // The pointer keeps view coordinates. The expected point goes through the same conversion,
        // so the test does not depend on the scale between window and view.
        EXPECT_EQ(pointer->cursor.lastRaw, App::clientToView(100, 50));
        EXPECT_EQ(pointer->heldButtons, (std::set<int>{left, middle, right}));
        compat::injectMouseButton(1, false);
        compat::injectMouseButton(0, false);
    });
    at(4, [&] { EXPECT_EQ(mousePointer()->heldButtons, (std::set<int>{middle})); });

    EXPECT_EQ(run(5), 0);
}

TEST_F(ProgramFixture, MouseMessagesSynthesisedFromTouchAreIgnored)
{
    at(2, [] { compat::injectMouseMove(100, 50); });
    at(3, [] {
        // The last argument marks the message as made from touch. Were it handled, the pointer
        // would move away from (100, 50) and hold a button.
        compat::injectMouseMove(300, 200, true);
        compat::injectMouseButton(0, true, true);
    });
    at(4, [] {
        EXPECT_EQ(mousePointer()->cursor.lastRaw, App::clientToView(100, 50));
        EXPECT_TRUE(mousePointer()->heldButtons.empty());
    });

    EXPECT_EQ(run(5), 0);
}

TEST_F(ProgramFixture, MovesOutsideTheClientAreaAreTrackedAndShowTheSystemCursor)
{
    at(2, [] { compat::injectMouseMove(100, 50); });
    at(3, [] {
        EXPECT_FALSE(mainWindow()->mouseOutside);
        // An x of 900 lies to the right of the default client area, which is 800 wide.
        compat::injectMouseMove(900, 50);
    });
    at(4, [] {
        EXPECT_TRUE(mainWindow()->mouseOutside);
        EXPECT_TRUE(mainWindow()->trackingMouseLeave);
        EXPECT_TRUE(App::isSystemCursorShown());
    });

    EXPECT_EQ(run(5), 0);
}

class TouchTest : public ProgramFixture {
protected:
    // The default limit has room for the mouse pointer only. Four leaves room for three contacts,
    // and it has to be set before the program runs.
    TouchTest() { pointerLimit() = 4; }

    // A pointer whose contact has ended may still be in the list, so the list's size says nothing
    // about touches: only active ones of kind "touch" count. The list owns what is returned, so
    // each step asks again instead of keeping the result.
    static std::vector<Pointer*> activeTouchPointers()
    {
        std::vector<Pointer*> found;
        for (auto& pointer : pointerList())
            if (pointer->active && pointer->kind == "touch")
                found.push_back(pointer.get());
        return found;
    }
};

TEST_F(TouchTest, AContactPressesMovesAndEndsItsOwnPointer)
{
    int touch = pointerButtonIdByName("touch");
    // The number 7 names the contact. The move and the release carry the same number, and that is
    // how they reach the pointer made here.
    at(2, [] { compat::injectTouch(7, TOUCHEVENTF_DOWN, 40, 30); });
    at(3, [&] {
        auto pointers = activeTouchPointers();
        ASSERT_EQ(pointers.size(), 1u);
        EXPECT_EQ(pointers[0]->heldButtons, (std::set<int>{touch}));
        EXPECT_EQ(pointers[0]->cursor.lastRaw, App::clientToView(40, 30));
        compat::injectTouch(7, TOUCHEVENTF_MOVE, 90, 60);
    });
    at(4, [&] {
        EXPECT_EQ(activeTouchPointers()[0]->cursor.lastRaw, App::clientToView(90, 60));
        compat::injectTouch(7, TOUCHEVENTF_UP, 90, 60);
    });
    at(5, [&] {
        EXPECT_TRUE(activeTouchPointers().empty()) << "released, then cancelled: free for the next contact";
        // The window must forget the contact too, or its number would still lead to a pointer that
        // has ended.
        EXPECT_TRUE(mainWindow()->touchPointers.empty());
    });

    EXPECT_EQ(run(6), 0);
}

TEST_F(TouchTest, ASecondDownForAStoredContactEndsItsOldPointerFirst)
{
    int touch = pointerButtonIdByName("touch");
    at(2, [] { compat::injectTouch(7, TOUCHEVENTF_DOWN, 40, 30); });
    // The same contact goes down again with no release between. If the new pointer merely took the
    // old one's place, no later message would reach the old one and its button would stay held.
    at(3, [] { compat::injectTouch(7, TOUCHEVENTF_DOWN, 90, 60); });
    at(4, [&] {
        auto pointers = activeTouchPointers();
        ASSERT_EQ(pointers.size(), 1u) << "the old pointer does not stay pressed beside the new one";
        EXPECT_EQ(pointers[0]->heldButtons, (std::set<int>{touch}));
        EXPECT_EQ(pointers[0]->cursor.lastRaw, App::clientToView(90, 60));
        compat::injectTouch(7, TOUCHEVENTF_UP, 90, 60);
    });
    // A single release is enough to leave no active touch pointer, so nothing remained of the
    // first one.
    at(5, [] { EXPECT_TRUE(activeTouchPointers().empty()); });

    EXPECT_EQ(run(6), 0);
}

TEST_F(TouchTest, MouseReleasesAreIgnoredWhileATouchContactIsActive)
{
    int left = pointerButtonIdByName("mouse_left");
    at(2, [] {
        compat::injectMouseMove(10, 10);
        compat::injectMouseButton(0, true);
        // Two contacts are needed: after one is lifted the other is still active, and that alone
        // has to keep the mouse release from counting.
        compat::injectTouch(1, TOUCHEVENTF_DOWN, 40, 30);
        compat::injectTouch(2, TOUCHEVENTF_DOWN, 80, 30);
    });
    at(3, [] {
        compat::injectTouch(1, TOUCHEVENTF_UP, 40, 30);
        compat::injectMouseButton(0, false);
    });
    at(4, [&] {
        EXPECT_EQ(activeTouchPointers().size(), 1u) << "two fingers down, one lifted";
        // The release at frame 3 was ignored, so the left button is still held from frame 2.
        EXPECT_EQ(mousePointer()->heldButtons, (std::set<int>{left}));
        // The last contact is lifted before the mouse messages, so the release now counts. Held
        // buttons are a set, so pressing the left one again adds nothing and a single release
        // empties it.
        compat::injectTouch(2, TOUCHEVENTF_UP, 80, 30);
        compat::injectMouseButton(0, true);
        compat::injectMouseButton(0, false);
    });
    at(5, [] { EXPECT_TRUE(mousePointer()->heldButtons.empty()); });

    EXPECT_EQ(run(6), 0);
}

TEST_F(TouchTest, TouchPointersTakeTheTouchCursorSetting)
{
    // Set before the program runs, so it is already in force when the contact's pointer is made.
    windowConfig().touchCursor = false;
    at(2, [] { compat::injectTouch(3, TOUCHEVENTF_DOWN, 40, 30); });
    at(3, [] {
        ASSERT_EQ(activeTouchPointers().size(), 1u);
        EXPECT_FALSE(activeTouchPointers()[0]->drawCursor);
    });

    EXPECT_EQ(run(4), 0);
}

TEST_F(ProgramFixture, WithThePointerLimitReachedTouchContactsAreIgnored)
{
    at(2, [] {
        compat::injectTouch(3, TOUCHEVENTF_DOWN, 40, 30);
        // No pointer was made for the contact, so its move and its later release must pass without
        // effect as well.
        compat::injectTouch(3, TOUCHEVENTF_MOVE, 60, 30);
    });
    at(3, [] {
        EXPECT_EQ(pointerList().size(), 1u) << "the default limit holds only the mouse pointer";
        compat::injectTouch(3, TOUCHEVENTF_UP, 60, 30);
    });
    // The front pointer is the mouse's. It must not have taken on the touch button in place of the
    // refused contact.
    at(4, [] { EXPECT_TRUE(pointerList().front()->heldButtons.empty()); });

    EXPECT_EQ(run(5), 0);
    EXPECT_TRUE(pointerList().empty()) << "the pointers end at shutdown";
}

TEST_F(ProgramFixture, APointerLimitOfTwoInTheSystemConfigurationLetsATouchContactIn)
{
    // Written before run, as the program reads it when starting. Here the limit comes from the
    // file, not from pointerLimit() as in TouchTest.
    writeSysConfig(R"(<sysconfig><pointer limit="2"/></sysconfig>)");
    at(2, [] { compat::injectTouch(3, TOUCHEVENTF_DOWN, 40, 30); });
    at(3, [] {
        ASSERT_EQ(pointerList().size(), 2u);
        // New pointers are added at the end, so the touch pointer follows the mouse pointer.
        Pointer* touch = pointerList().back().get();
        EXPECT_EQ(touch->kind, "touch");
        EXPECT_EQ(touch->heldButtons, (std::set<int>{pointerButtonIdByName("touch")}));
    });

    EXPECT_EQ(run(4), 0);
}

} // namespace
} // namespace kesto::test
