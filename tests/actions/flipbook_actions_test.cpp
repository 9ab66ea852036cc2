// The flipbook and marker actions run from documents on virtual time:
// switching flipbooks that are cached or still loading, mode, page and rate,
// plays to a page, the two conditions and markers.

#include "actions/flipbook_actions.h"
#include "actions/scene_action_registration.h"
#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/startup_hooks.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "tests/support/action_scene.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// One of the two marks is left when the condition finds its sprite, and none when it does not.
constexpr const char* kBranches = R"(<true><test_mark tag="yes"/></true><false><test_mark tag="no"/></false>)";

// Time moves only when a test calls frame(), so page turns, loading and held lists can be followed
// step by step. Most tests run actions about one ten-page book made in memory; those about loading
// write page documents to a temporary folder and switch file access to deferred, which the
// destructor has to undo for the tests that follow.
class FlipbookActionsTest : public test::ActionScene {
protected:
    FlipbookActionsTest()
    {
        compat::useVirtualTime(1000);
        updateGlobalTime();
        // Flipbooks are looked up by relative folders such as "objects", so the temporary folder
        // has to be entered before any of them is asked for.
        folder.enter();
        registerSpriteKinds();
        registerSceneActions();
        connectWatchedHooks();
        room = pushLayer("room");
        // The layer's own loading is run to its end, so that later waits come from flipbooks
        // alone.
        while (room->loadStep()) {
        }
        book = addBook("book", 10);
        test::markLog().clear();
    }
    ~FlipbookActionsTest() override
    {
        stopAllActionRuns();
        // The file mode is shared by the process. Left deferred, it would make later tests wait
        // for loads they expect to be finished at once.
        compat::setFileIoMode(compat::FileIoMode::Synchronous);
        disconnectStartupHooks();
    }

    // A flipbook sprite showing `pages` pages made in memory at 12 a
    // second, page 7 named "door".
    FlipbookSprite* addBook(const char* name, std::uint32_t pages)
    {
        SharedPtr<Flipbook> made = test::flipbookOfPages(pages, name);
        made->frameRate = 12;
        // Only books with at least eight pages have an index 7; the books of one and four pages
        // made here skip the name.
        if (pages > 7)
            made->pages[7].name = "door";
        auto* sprite = new FlipbookSprite(Clock::get(""));
        sprite->name = name;
        sprite->setFlipbook(made, 0, 0);
        room->addSprite(sprite, nullptr);
        return sprite;
    }

    // Runs the actions about the book; true when the list ended at once.
    bool play(const std::string& actions) { return run("<list>" + actions + "</list>", Context{room, book}); }

    // The clock moves first so that everything after it sees the new time. Deferred calls and
    // layers are updated before the tick, which lets the runs react to pages that arrived or were
    // reached in the same frame.
    static void frame(DWORD milliseconds = 50)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        DeferredCallQueue::instance().run();
        LayerStack::updateAll();
        tick();
    }

    // This reads through book on each call, so it must not be used once a test has deleted the
    // book and set it to null.
    FlipbookPlayer& player() { return book->player; }

    test::TempFolder folder;
    Layer* room = nullptr;
    FlipbookSprite* book = nullptr;
};

TEST_F(FlipbookActionsTest, SetFlipbookPageHoldsTheChosenPageWithinTheBook)
{
    // Results are held within the book: page 5 of four gives index 3, and 100 percent of ten pages
    // gives 9 rather than 10. Percentages round down, so 10 percent of 11 pages is page 1. A name
    // not found goes to page 0, while a division by zero leaves the page as it was.
    const struct {
        std::uint32_t pages;
        std::uint32_t from;
        const char* attributes;
        std::uint32_t page;
    } cases[] = {
        {4, 1, R"(page="5")", 3},         {4, 0, R"(page="-2")", 0},        {4, 3, R"(page="+1")", 3},
        {10, 0, R"(percent="50")", 5},    {10, 0, R"(percent="100")", 9},   {11, 0, R"(percent="+10")", 1},
        {10, 4, R"(name="door")", 7},     {10, 4, R"(name="nowhere")", 0},  {10, 4, R"(page="/0")", 4},
        {10, 4, "", 4},                   {10, 4, R"(percent="*2")", 8},    {1, 0, R"(page="+3")", 0},
    };
    for (const auto& c : cases) {
        FlipbookSprite* shown = addBook("paged", c.pages);
        // The sprite starts out looping, so the checks below also prove that choosing a page stops
        // the playing.
        shown->setMode(false, easeLinear, kPlayModeLoop);
        shown->player.current = c.from;
        run(std::string(R"(<list><set_flipbook_page flipbook="paged" )") + c.attributes + "/></list>", Context{room});
        EXPECT_EQ(shown->player.current, c.page) << c.pages << " " << c.attributes;
        EXPECT_EQ(shown->player.mode, kPlayModePage) << c.attributes;
        EXPECT_FALSE(shown->player.isMoving()) << c.attributes;
    }
}

TEST_F(FlipbookActionsTest, TheRateAppliesToTheFlipbooksOwnRate)
{
    // Repeating "*2" gives 24 every time, not 48 and then 96, because the factor applies to the
    // flipbook's 12 and not to the current rate. 1000 / 24 is 41.67 ms, cut to 41.
    for (int i = 0; i < 3; ++i) {
        play(R"(<set_flipbook_rate rate="*2"/>)");
        EXPECT_FLOAT_EQ(player().rate, 24.0f);
        EXPECT_EQ(player().frameTime, 41u);
    }
    // A frame time of zero means standing still and avoids a division by the rate. Even a looping
    // book keeps its page through the next half second.
    play(R"(<set_flipbook_rate rate="0"/>)");
    EXPECT_EQ(player().frameTime, 0u) << "stopped";
    book->setMode(false, easeLinear, kPlayModeLoop);
    std::uint32_t page = player().current;
    frame(500);
    EXPECT_EQ(player().current, page);
    // The sum starts from the flipbook's 12 again, although the current rate is 0, so a stopped
    // book can be set going by a relative rate.
    play(R"(<set_flipbook_rate rate="+3"/>)");
    EXPECT_FLOAT_EQ(player().rate, 15.0f);
}

TEST_F(FlipbookActionsTest, SetFlipbookModeTakesThePlayingWords)
{
    // Only words for playing are accepted. "page" and "play_to_page" belong to other actions and
    // give 0, and so does "Loop", since case matters.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"loop", kPlayModeLoop}, {"reverse", kPlayModeReverse}, {"page", 0}, {"play_to_page", 0}, {"Loop", 0},
    };
    for (const auto& [word, mode] : cases) {
        // Every word starts from the same mode and linear easing, so no case can pass on what the
        // previous one left behind.
        book->setMode(false, easeLinear, kPlayModeFirst);
        play(std::string(R"(<set_flipbook_mode every="1" easing="in" mode=")") + word + R"("/>)");
        EXPECT_EQ(player().mode, mode) << word;
        EXPECT_TRUE(player().noSkip) << word;
        EXPECT_EQ(player().easing, easeIn) << word;
    }
}

TEST_F(FlipbookActionsTest, ACachedFlipbookIsShownAtOnceAndAnEmptyObjectShowsNone)
{
    test::writePageDocument(folder, "objects", "door", "<pages><page/><page/><page/></pages>");
    // The handle keeps the flipbook alive, and loading it fully beforehand is what lets the action
    // finish without holding the list.
    SharedPtr<Flipbook> cached = getFlipbook("objects", "door");
    ASSERT_TRUE(test::loadFully(*cached));
    EXPECT_TRUE(play(R"(<set_flipbook object="door" mode="loop"/><test_mark tag="shown"/>)"));
    EXPECT_EQ(takeMarks(), Marks{"shown"});
    EXPECT_EQ(book->flipbook.get(), cached.get());
    EXPECT_EQ(player().mode, kPlayModeLoop);
    EXPECT_EQ(player().frameCount, 3u);

    EXPECT_TRUE(play(R"(<set_flipbook object="" mode="play"/>)"));
    EXPECT_FALSE(book->flipbook);
    EXPECT_EQ(player().mode, kPlayModeLoop) << "the mode is ignored";
    EXPECT_TRUE(play(R"(<set_flipbook flipbook="nobody" object="door"/>)"));
}

TEST_F(FlipbookActionsTest, LoadingPagesHoldTheListOrWithWaitZeroLetItGoOn)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    test::writePageDocument(folder, "objects", "gate", "<pages><page/><page/><page/><page/></pages>");
    test::writePageDocument(folder, "objects", "arch", "<pages><page/><page/></pages>");
    // Waiting is the default: the list stops before its mark, and the one data entry counted below
    // belongs to the pending switch.
    EXPECT_FALSE(play(R"(<set_flipbook object="gate" mode="reverse"/><test_mark tag="loaded"/>)"));
    EXPECT_EQ(actions::SetFlipbook::dataCount(), 1u);
    int ticks = 0;
    // The limit of 50 turns a load that never ends into a failed check instead of a test that
    // hangs.
    for (; takeMarks().empty() && ticks < 50; ++ticks)
        frame(10);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(book->flipbook->object, "gate");
    EXPECT_EQ(player().mode, kPlayModeReverse);
    EXPECT_EQ(actions::SetFlipbook::dataCount(), 0u);

    // With wait="0" the mark comes at once, but the switch is still pending: its data entry exists
    // and the old mode "reverse" plays on until the pages arrive.
    play(R"(<set_flipbook path="objects" object="arch" mode="loop" wait="0"/><test_mark tag="on"/>)");
    EXPECT_EQ(takeMarks(), Marks{"on"}) << "the list goes on while the pages load";
    EXPECT_EQ(actions::SetFlipbook::dataCount(), 1u);
    EXPECT_EQ(player().mode, kPlayModeReverse);
    // The mark has already been taken, so the end of the load is recognised by the data entry
    // going away.
    for (ticks = 0; actions::SetFlipbook::dataCount() != 0 && ticks < 50; ++ticks)
        frame(10);
    EXPECT_EQ(book->flipbook->object, "arch");
    EXPECT_EQ(player().mode, kPlayModeLoop);
}

// Caching loads a flipbook without showing it, so these checks look at the cache and at the held
// list rather than at the book.
TEST_F(FlipbookActionsTest, CacheObjectHoldsTheListUntilThePagesAreInAndLockKeepsThem)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    test::writePageDocument(folder, "objects", "gate", "<pages><page/><page/></pages>");
    test::writePageDocument(folder, "props", "vase", "<pages><page/></pages>");
    EXPECT_FALSE(play(R"(<cache_object object="gate"/><test_mark tag="in"/>)")) << "the pages are loading";
    int ticks = 0;
    for (; takeMarks().empty() && ticks < 50; ++ticks)
        frame(10);
    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(getFlipbook("objects", "gate")->isLoading());
    // The same action now finds its pages in memory and the list runs through without a pause.
    EXPECT_TRUE(play(R"(<cache_object object="gate"/>)")) << "loaded: no pause";

    play(R"(<cache_object path="props" object="vase" lock="1"/><test_mark tag="vase"/>)");
    for (ticks = 0; takeMarks().empty() && ticks < 50; ++ticks)
        frame(10);
    // Only the address is kept, with no share in ownership, so the flipbook must survive the purge
    // through its lock. Getting the same address afterwards shows that it was not loaded anew.
    const Flipbook* vase = getFlipbook("props", "vase").get();
    EXPECT_TRUE(play("<purge_object_cache/>"));
    // Cache entries are keyed by folder and object joined with a backslash.
    EXPECT_EQ(flipbookCache().entries.count("props\\vase"), 1u) << "a locked flipbook survives the purge";
    EXPECT_EQ(flipbookCache().entries.count("objects\\gate"), 0u);
    EXPECT_EQ(getFlipbook("props", "vase").get(), vase);
}

TEST_F(FlipbookActionsTest, ASpriteDestroyedWhileItsPagesLoadEndsTheWait)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    test::writePageDocument(folder, "objects", "gate", "<pages><page/><page/></pages>");
    play(R"(<set_flipbook object="gate" mode="loop"/><test_mark tag="ended"/>)");
    // The room gives up the sprite before it is deleted, or it would keep a dangling entry and
    // update it in the next frame.
    room->removeSprite(book);
    delete book;
    book = nullptr;
    // One frame is enough for the waiting action to notice that its sprite is gone. The list then
    // goes on to its mark, and the data entry is released.
    frame(10);
    EXPECT_EQ(takeMarks(), Marks{"ended"});
    EXPECT_EQ(actions::SetFlipbook::dataCount(), 0u);
}

TEST_F(FlipbookActionsTest, PlaysToAPageWrapOrLimitTheTarget)
{
    // With wrap, -1 becomes 9 and 13 becomes 3 in a book of ten; without it, 5 - 7 stops at 0 and
    // 5 + 9 at 9. Here 50 percent gives page 4, one less than when setting a page directly. A
    // direction word matters for named pages: "loop" from 8 to 7 runs forward past the end, and
    // "loop_reverse" from 2 to 7 runs backward.
    const struct {
        std::uint32_t from;
        const char* attributes;
        std::uint32_t target;
        bool forward;
    } cases[] = {
        {0, R"(page="-1" wrap="1")", 9, true}, {0, R"(page="13" wrap="1")", 3, true},
        {0, R"(page="3" wrap="1")", 3, true},   {5, R"(page="-7")", 0, false},
        {5, R"(page="+9")", 9, true},           {0, R"(percent="50")", 4, true},
        {2, R"(name="door" mode="loop_reverse")", 7, false},
        {8, R"(name="door" mode="loop")", 7, true},
        {8, R"(page="=1" mode="loop")", 1, false},
    };
    for (const auto& c : cases) {
        book->showPage(c.from);
        play(std::string("<play_to_page ") + c.attributes + "/>");
        EXPECT_EQ(player().mode, kPlayModePlayToPage) << c.attributes;
        EXPECT_EQ(player().target, c.target) << c.attributes;
        EXPECT_EQ(player().forward, c.forward) << c.from << " " << c.attributes;
        // A play still under way would compete with the next case for the same player.
        stopAllActionRuns();
    }
}

TEST_F(FlipbookActionsTest, APlayToPageCompletesWhenThePageIsReached)
{
    book->showPage(4);
    // The target is the page already shown, yet the inner actions do not run during the call
    // itself; they wait for the first step.
    play(R"(<play_to_page page="=4"><test_mark tag="here"/></play_to_page>)");
    EXPECT_TRUE(takeMarks().empty());
    frame(1);
    EXPECT_EQ(takeMarks(), Marks{"here"}) << "the current page ends on the first step";

    // From page 4, "+2" aims at page 6. At 12 pages a second one page lasts about 83 ms, longer
    // than a 50 ms frame, so the play needs more than one tick.
    play(R"(<play_to_page page="+2" every="1"><test_mark tag="there"/></play_to_page>)");
    EXPECT_TRUE(player().noSkip);
    int ticks = 0;
    for (; takeMarks().empty() && ticks < 50; ++ticks)
        frame(50);
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(player().current, 6u);
    EXPECT_EQ(player().mode, kPlayModePage);
    EXPECT_EQ(actions::PlayToPage::stateCount(), 0u);

    // A single page leaves nowhere to play to, so the action starts nothing: the list ends at once
    // and the sprite keeps its looping mode.
    FlipbookSprite* single = addBook("single", 1);
    single->setMode(false, easeLinear, kPlayModeLoop);
    EXPECT_TRUE(run(R"(<list><play_to_page flipbook="single" page="+1"/><test_mark tag="none"/></list>)", Context{room}));
    EXPECT_EQ(takeMarks(), Marks{"none"});
    EXPECT_EQ(single->player.mode, kPlayModeLoop);
}

TEST_F(FlipbookActionsTest, IfFlipbookModeTestsTheModesAndWhileStillThePage)
{
    // A bar separates alternative modes, and one match is enough. The page or name is compared
    // only when the book stands still, so a looping book fails mode="page" whatever page is asked
    // for.
    const struct {
        std::uint32_t mode;
        std::uint32_t page;
        const char* attributes;
        const char* mark;
    } cases[] = {
        {kPlayModePlay, 0, R"(mode="play|loop")", "yes"}, {kPlayModeLoop, 0, R"(mode="play|loop")", "yes"},
        {kPlayModeFirst, 0, R"(mode="play|loop")", "no"}, {kPlayModePage, 2, R"(mode="page" page="2")", "yes"},
        {kPlayModePage, 3, R"(mode="page" page="2")", "no"}, {kPlayModeLoop, 2, R"(mode="page" page="2")", "no"},
        {kPlayModePage, 7, R"(mode="page" name="door")", "yes"}, {kPlayModePage, 6, R"(mode="page" name="door")", "no"},
        {kPlayModePage, 6, R"(mode="")", "no"},
    };
    for (const auto& c : cases) {
        // showPage both picks the page and puts the player into page mode; the other modes are set
        // directly and c.page is not used.
        if (c.mode == kPlayModePage)
            book->showPage(c.page);
        else
            book->setMode(false, easeLinear, c.mode);
        play(std::string("<if_flipbook_mode ") + c.attributes + ">" + kBranches + "</if_flipbook_mode>");
        EXPECT_EQ(takeMarks(), Marks{c.mark}) << c.mode << " " << c.page << " " << c.attributes;
    }
    play(std::string(R"(<if_flipbook_mode flipbook="nobody" mode="page">)") + kBranches + "</if_flipbook_mode>");
    EXPECT_TRUE(takeMarks().empty());
}

TEST_F(FlipbookActionsTest, IfFlipbookComparesPathAndObject)
{
    // Two folders hold an object of the same name, so only the path can tell them apart. A
    // condition without a path means "objects", and case matters in the object's name.
    test::writePageDocument(folder, "objects", "door", "<pages><page/></pages>");
    test::writePageDocument(folder, "rooms", "door", "<pages><page/></pages>");
    const struct {
        const char* path;
        const char* attributes;
        const char* mark;
    } cases[] = {
        {"objects", R"(object="door")", "yes"},        {"rooms", R"(object="door")", "no"},
        {"rooms", R"(path="rooms" object="door")", "yes"}, {"objects", R"(object="Door")", "no"},
        {"", R"(path="" object="")", "yes"},           {"", R"(object="")", "no"},
    };
    for (const auto& c : cases) {
        // An empty path in the table means that no flipbook is shown at all.
        book->setFlipbook(*c.path ? getFlipbook(c.path, "door") : SharedPtr<Flipbook>(), 0, 0);
        // The comparison must wait until the pages are in.
        while (book->isLoading()) {
        }
        play(std::string("<if_flipbook ") + c.attributes + ">" + kBranches + "</if_flipbook>");
        EXPECT_EQ(takeMarks(), Marks{c.mark}) << c.path << " " << c.attributes;
    }
}

TEST_F(FlipbookActionsTest, AMarkerShowsTheChosenSpriteOrNothing)
{
    // The marker is built with its room, since the sprites it is told to show are found there by
    // name.
    auto* marker = new MarkerSprite(room, document(R"(<marker x="5" y="5"/>)"), Clock::get(""));
    marker->name = "marker";
    room->addSprite(marker, nullptr);
    play(R"(<set_sprite marker="marker" sprite="book"/>)");
    EXPECT_EQ(marker->marked, book);
    play(R"(<set_sprite marker="marker" sprite=""/>)");
    EXPECT_EQ(marker->marked, nullptr) << "an empty sprite is not the context's";
    // The marker first points at the book, so the null afterwards shows that an unknown name
    // clears the old choice and does not keep it.
    play(R"(<set_sprite marker="marker" sprite="book"/><set_sprite marker="marker" sprite="nobody"/>)");
    EXPECT_EQ(marker->marked, nullptr);
    // "book" exists but is a flipbook sprite. The action passes over it and the list still runs to
    // its end.
    EXPECT_TRUE(play(R"(<set_sprite marker="book" sprite="book"/>)")) << "not a marker";
}

} // namespace
} // namespace kesto
