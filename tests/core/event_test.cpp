/*
 * Connects, disconnects and fires listeners on two events that differ only in the dispatcher their
 * Policy names. The listener table is reached through static calls, so tests that expect id 1 or a
 * single remaining listener need a fresh table. Many listeners capture test locals by reference,
 * so they must not be fired once their test has returned.
 */
#include "core/event.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

struct PlainArgs {
    using Policy = Dispatcher;
    int value = 0;
};
struct SafeArgs {
    using Policy = SafeDispatcher;
    int value = 0;
};
using PlainEvent = Event<PlainArgs>;
using SafeEvent = Event<SafeArgs>;

TEST(Event, IdsGrowAndAreNeverReused)
{
    int first = PlainEvent::connect([](const PlainArgs&) {});
    int second = PlainEvent::connect([](const PlainArgs&) {});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    PlainEvent::disconnect(second);
    // 0 is what a refused connect returns, so disconnecting it must change nothing: the next id is
    // still 3.
    PlainEvent::disconnect(0);
    EXPECT_EQ(PlainEvent::connect([](const PlainArgs&) {}), 3);
}

TEST(Event, ListenersRunInConnectionOrderWithTheArguments)
{
    std::vector<int> calls;
    int a = PlainEvent::connect([&](const PlainArgs& args) { calls.push_back(10 + args.value); });
    PlainEvent::connect([&](const PlainArgs& args) { calls.push_back(20 + args.value); });
    PlainEvent::disconnect(a);
    PlainEvent::connect([&](const PlainArgs& args) { calls.push_back(30 + args.value); });
    // The 1 arrives as args.value, so the two remaining listeners push 20 + 1 and 30 + 1.
    fireEvent<PlainArgs>(1);
    EXPECT_EQ(calls, (std::vector<int>{21, 31}));
}

TEST(Event, DispatcherRefusesConnectsDuringDispatch)
{
    int refused = -1;
    int later = 0;
    PlainEvent::connect([&](const PlainArgs&) {
        // refused is 0 by the second dispatch, so the connect is tried once and later can only
        // grow through the listener connected between the dispatches.
        if (refused == -1)
            refused = PlainEvent::connect([&](const PlainArgs&) { ++later; });
    });
    fireEvent<PlainArgs>();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(later, 0);
    EXPECT_GT(PlainEvent::connect([&](const PlainArgs&) { ++later; }), 0);
    fireEvent<PlainArgs>();
    EXPECT_EQ(later, 1);
}

TEST(Event, DispatcherNeverCallsAListenerDisconnectedDuringDispatch)
{
    // The disconnected listener's owner may be gone: it must not be called,
    // in this dispatch or any later one.
    int victimCalls = 0;
    int victim = 0;
    // victim is captured by reference because its id is known only after the next connect.
    PlainEvent::connect([&](const PlainArgs&) { PlainEvent::disconnect(victim); });
    victim = PlainEvent::connect([&](const PlainArgs&) { ++victimCalls; });
    fireEvent<PlainArgs>();
    fireEvent<PlainArgs>();
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(PlainEvent::listeners().listeners.size(), 1u);
}

TEST(Event, NestedDispatchKeepsTheOuterDispatchProtected)
{
    int depth = 0;
    int connectAfterInner = -1;
    PlainEvent::connect([&](const PlainArgs&) {
        // The inner dispatch calls this listener with depth 2, which skips the branch and ends the
        // recursion. The connect after it still runs inside the outer dispatch, so it must be
        // refused.
        if (++depth == 1) {
            fireEvent<PlainArgs>();
            connectAfterInner = PlainEvent::connect([](const PlainArgs&) {});
        }
    });
    fireEvent<PlainArgs>();
    EXPECT_EQ(connectAfterInner, 0);
    EXPECT_EQ(PlainEvent::listeners().dispatchDepth, 0);
}

TEST(Event, SafeDispatcherCallsTheTableAsItWasWhenTheDispatchStarted)
{
    std::vector<int> calls;
    int second = 0;
    // The first dispatch still calls the second listener, already disconnected, but not the one
    // just added: {1, 2}. The next dispatch runs that added listener, while the one it adds itself
    // has to wait: {1, 3}.
    SafeEvent::connect([&](const SafeArgs&) {
        calls.push_back(1);
        SafeEvent::disconnect(second);
        SafeEvent::connect([&](const SafeArgs&) { calls.push_back(3); });
    });
    second = SafeEvent::connect([&](const SafeArgs&) { calls.push_back(2); });
    fireEvent<SafeArgs>();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    fireEvent<SafeArgs>();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, MemberListenerStoresItsId)
{
    struct Listener {
        int id = -1;
        int seen = 0;
        void onEvent(const SafeArgs& args) { seen = args.value; }
    } listener;
    SafeEvent::connect(&listener, &Listener::onEvent, listener.id);
    EXPECT_EQ(listener.id, 1);
    fireEvent<SafeArgs>(7);
    EXPECT_EQ(listener.seen, 7);
}

} // namespace
} // namespace kesto
