#include "app/app.h"
#include "core/app_lifetime.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kesto {
namespace {

// Counts its destructions, so that tests see every posted object destroyed once.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

struct PostedArgs {
    using Policy = Dispatcher;
    int value = 0;
    Counted counted;
    std::array<char, 200> payload{};
};
using PostedEvent = Event<PostedArgs>;

// Disconnects at the end of the test: a listener left connected would keep
// capturing a finished test's locals when a later test posts in this process.
struct Listening {
    explicit Listening(Listener<PostedArgs> listener) : id(PostedEvent::connect(std::move(listener))) {}
    ~Listening() { PostedEvent::disconnect(id); }
    int id;
};

void runQueue()
{
    DeferredCallQueue::instance().run();
}

TEST(DeferredCallQueue, PostedEventFiresAtTheNextRunNotInsideThePost)
{
    std::vector<int> fired;
    Listening listening([&](const PostedArgs& args) {
        fired.push_back(args.value);
        if (args.value == 1)
            postEvent<PostedArgs>(2);
    });
    postEvent<PostedArgs>(1);
    EXPECT_TRUE(fired.empty());
    runQueue();
    EXPECT_EQ(fired, std::vector<int>{1}) << "posted during a run: fires at the following run";
    runQueue();
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_EQ(Counted::alive, 0);
}

TEST(DeferredCallQueue, RunWithNothingQueuedKeepsTheArena)
{
    auto& queue = DeferredCallQueue::instance();
    postEvent<PostedArgs>();
    runQueue();
    auto* first = static_cast<char*>(queue.allocate(8, 8));
    runQueue();
    auto* second = static_cast<char*>(queue.allocate(8, 8));
    EXPECT_EQ(second, first + 8);
}

TEST(DeferredCallQueue, ManyPostsInOneTickOutgrowTheArenaSafely)
{
    std::vector<int> fired;
    Listening listening([&](const PostedArgs& args) { fired.push_back(args.value); });
    constexpr int kPosts = 1000; // far more than one 16 KB block holds
    for (int i = 0; i < kPosts; ++i)
        postEvent<PostedArgs>(i);
    runQueue();
    ASSERT_EQ(fired.size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(fired[i], i);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(DeferredCallQueue, ExitStopsTheRemainingCallsAndDestroysTheirEvents)
{
    std::vector<int> fired;
    Listening listening([&](const PostedArgs& args) {
        fired.push_back(args.value);
        if (args.value == 2)
            App::beginExit();
    });
    for (int i = 1; i <= 4; ++i)
        postEvent<PostedArgs>(i);
    runQueue();
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_EQ(Counted::alive, 0);
    appLifetime().exiting = false; // later tests in this process run the queue again
}

TEST(DeferredCallQueue, NestedRunLeavesTheRunningGenerationAlone)
{
    std::vector<int> fired;
    Listening listening([&](const PostedArgs& args) {
        fired.push_back(args.value);
        if (args.value == 1) {
            postEvent<PostedArgs>(3);
            runQueue(); // a tick from inside a call, as a modal loop makes
        }
    });
    postEvent<PostedArgs>(1);
    postEvent<PostedArgs>(2);
    runQueue();
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    runQueue();
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace kesto
