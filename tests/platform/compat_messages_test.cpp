// The message queue's rules that the program relies on.

#include "platform/compat/host_events.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Filled by the window procedure itself, so it holds messages sent directly as well as dispatched
// ones. It outlives each test, hence the clearing in the fixture.
std::vector<UINT> seen;

LRESULT recordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen.push_back(message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    MessageQueueTest()
    {
        // The clock starts at a fixed 1000 and moves only when a test advances it or waits, so
        // timer results are exact.
        compat::useVirtualTime(1000);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = recordingProcedure;
        windowClass.lpszClassName = u"TestClass";
        RegisterClassExW(&windowClass);
        window = CreateWindowExW(0, u"TestClass", u"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        // Creating a window sends messages of its own; they must not count as a test's.
        seen.clear();
    }

    // Every message retrievable now, in retrieval order, each dispatched.
    std::vector<UINT> drain()
    {
        std::vector<UINT> order;
        MSG message{};
        // The limit of 20 ends the loop if a paint is never validated and so stays due. The test
        // then fails on the comparison instead of hanging.
        while (order.size() < 20 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            order.push_back(message.message);
            // PeekMessageW returns true for WM_QUIT too, so the loop has to look for it. Whatever
            // is still due is left for the next call.
            if (message.message == WM_QUIT)
                break;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return order;
    }

    HWND window = nullptr;
};

TEST_F(MessageQueueTest, PostedMessagesComeBeforeInputThenQuitThenPaintThenTimers)
{
    // The four kinds are set up in the reverse of the order expected, so order of arrival alone
    // cannot give the right answer.
    SetTimer(window, 7, 10, nullptr);
    compat::advanceVirtualTime(10);
    InvalidateRect(window, nullptr, FALSE);
    compat::postMouseMove(5, 5, 0);
    PostMessageW(window, WM_APP + 1, 0, 0);
    PostMessageW(window, WM_APP + 2, 0, 0);

    EXPECT_EQ(drain(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));

    // The clock has not moved since the timer fired, so no second WM_TIMER appears below.
    PostMessageW(window, WM_APP + 3, 0, 0);
    PostQuitMessage(3);
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_APP + 3, WM_QUIT})) << "quit before paint";
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(MessageQueueTest, PaintComesOnlyWhenTheQueueIsEmptyAndDefWindowProcValidatesIt)
{
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_PAINT})) << "one paint: the default handling validated the window";

    InvalidateRect(window, nullptr, FALSE);
    MSG message{};
    // Retrieved but never dispatched, so DefWindowProcW gets no chance to validate the window.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_PAINT);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << "not validated: it stays due";
    EXPECT_EQ(message.message, WM_PAINT);
}

TEST_F(MessageQueueTest, KeyStateIsThatOfTheLastRetrievedMessage)
{
    compat::postKey(VK_CONTROL, true, false, false, false);
    compat::postKey('A', true, false, false, false);
    compat::postKey(VK_CONTROL, false, false, false, false);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "nothing retrieved yet";

    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('A'));
    // Ctrl is down at this point, so 'A' (0x41) becomes the control character 1. It is retrieved
    // before the release of Ctrl, which was already waiting.
    TranslateMessage(&message);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_CHAR) << "the translated character comes next";
    EXPECT_EQ(message.wParam, 1u) << "Ctrl+A";
    // Takes the release of Ctrl; only now does the key read as up, though it was posted long
    // before.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(MessageQueueTest, ExtraInfoBelongsToTheLastRetrievedMessage)
{
    compat::postMouseMove(1, 1, compat::kTouchMouseSignature);
    compat::postMouseMove(2, 2, 0);
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    // The lowest byte is masked off, so only the upper three bytes of the signature are compared.
    EXPECT_EQ(GetMessageExtraInfo() & static_cast<LPARAM>(0xFFFFFF00u), static_cast<LPARAM>(0xFF515700u));
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(GetMessageExtraInfo(), 0);
}

TEST_F(MessageQueueTest, WaitMessageReturnsForAFreshInvalidationAndForADueTimer)
{
    InvalidateRect(window, nullptr, FALSE);
    DWORD before = GetTickCount();
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(GetTickCount(), before) << "returned at once";
    // Takes the paint out of the way; otherwise the next wait would return for it at once and not
    // for the timer.
    drain();

    SetTimer(window, 1, 100, nullptr);
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(GetTickCount() - before, 100u) << "slept to the timer, on virtual time";
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_TIMER}));
}

TEST_F(MessageQueueTest, SetWindowPosSendsTheClientSizeAtOnceOnceShown)
{
    ShowWindow(window, SW_SHOWDEFAULT);
    // Drops what showing the window sent, so the first entry comes from SetWindowPos. Nothing is
    // drained afterwards: WM_SIZE has to arrive during the call.
    seen.clear();
    // The size given is that of the whole window. The frame takes 8 of the width and 28 of the
    // height, so 308 x 228 leaves a client area of 300 x 200.
    SetWindowPos(window, HWND_NOTOPMOST, 10, 10, 300 + 8, 200 + 28, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), WM_SIZE);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
}

TEST_F(MessageQueueTest, AltF4AsksToClose)
{
    compat::postKey(VK_F4, true, true, false, false);
    // Only retrieved messages are listed, so WM_CLOSE must come through the queue after the key is
    // dispatched, not straight to the procedure.
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_CLOSE}));
}

} // namespace
