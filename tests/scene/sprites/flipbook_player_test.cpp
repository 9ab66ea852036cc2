// The flipbook player: its modes, speed, plays to a page, stalls, page
// counts that change, saved state and copies.

#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/sprite_state.h"
#include "tests/support/flipbook_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kesto {
namespace {

// Drives one FlipbookPlayer against a clock that the tests move by hand, so page turns fall on
// known milliseconds. A test sets the page count and frame time, starts a mode or a play to a
// page, then advances the clock and updates in steps. The player turns the time since its run
// began into page steps, so expected pages follow from elapsed time divided by frame time, shaped
// by the mode. Several tests first move half a frame, which keeps later samples clear of the
// moment a page turns.
class FlipbookPlayerTest : public test::PageTimeTest {
protected:
    // A player of `pages` pages turning a page every `frameTime` ms.
    void setUpPages(std::uint32_t pages, std::uint32_t milliseconds)
    {
        // Both fields are written directly, not through setFrameCount and setFrameTime, so nothing
        // that already runs is clamped or rescaled.
        player.frameCount = pages;
        player.frameTime = milliseconds;
    }

    // The page after an update `milliseconds` later.
    std::uint32_t pageAfter(DWORD milliseconds)
    {
        // The clock has to move before update(), which takes the page from the time at that
        // moment.
        advance(milliseconds);
        player.update();
        return player.current;
    }

    // The page after each of `count` updates, `every` ms apart.
    std::vector<std::uint32_t> pagesOver(int count, DWORD every)
    {
        std::vector<std::uint32_t> pages;
        for (int i = 0; i < count; ++i)
            pages.push_back(pageAfter(every));
        return pages;
    }

    // The base class is constructed before this member, so its clock can be passed here.
    FlipbookPlayer player{clock};
};

TEST_F(FlipbookPlayerTest, RatesGiveWholeMillisecondsPerPageAndStopAtOneHundredthOrLess)
{
    struct Case {
        float rate;
        std::uint32_t frameTime;
    };
    // The frame time is 1000 / rate with the fraction dropped: 30 gives 33.3 and so 33, 5000 gives
    // 0.2 and so 0. Rates of 0.01 or less and NaN give 0 as well, and at 0 no page turns.
    const Case cases[] = {{30.0f, 33},  {0.02f, 50000}, {0.01f, 0}, {0.0f, 0}, {-5.0f, 0},
                          {1000.0f, 1}, {5000.0f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        player.setRate(c.rate);
        EXPECT_EQ(player.frameTime, c.frameTime) << c.rate;
        // NaN is not equal to itself, so the comparison alone would fail for that case.
        EXPECT_TRUE(player.rate == c.rate || std::isnan(c.rate)) << "the rate itself is kept";
    }
    ValueModifier doubled;
    ASSERT_TRUE(doubled.parse("*2"));
    player.baseRate = 12.0f;
    float rate = 0.0f;
    // The modifier works on baseRate: 12 * 2 = 24, and 1000 / 24 = 41.7 gives 41. The modified
    // rate comes back through the second argument, while the player keeps the frame time 0 left by
    // the NaN case.
    EXPECT_EQ(player.frameTimeFrom(doubled, rate), 41u);
    EXPECT_FLOAT_EQ(rate, 24.0f);
    EXPECT_EQ(player.frameTime, 0u) << "nothing stored";
}

TEST_F(FlipbookPlayerTest, ARateOfOneHundredthStopsWithoutLosingThePage)
{
    setUpPages(10, 64);
    player.setMode(false, easeLinear, kPlayModeLoop);
    // Half a frame first: the updates then fall at 96, 160 and 224 ms, which is 1.5, 2.5 and 3.5
    // pages, so the last one shows page 3.
    advance(32);
    pagesOver(3, 64);
    ASSERT_EQ(player.current, 3u);
    player.setRate(0.01f);
    EXPECT_EQ(pagesOver(3, 64), (std::vector<std::uint32_t>{3, 3, 3}));
    // isMoving() answers for the mode and not for the speed, so a loop with frame time 0 still
    // counts as moving.
    EXPECT_TRUE(player.isMoving()) << "stopped, not still";
}

TEST_F(FlipbookPlayerTest, PlayAndReverseShowEveryPageOnceAndStopAtTheEnd)
{
    struct Case {
        std::uint32_t mode;
        std::uint32_t firstPage;
        std::vector<std::uint32_t> pages;
        std::uint32_t endMode;
    };
    // Four updates reach the far end of five pages; the last two check that the end page is held
    // and not wrapped.
    const Case cases[] = {
        {kPlayModePlay, 0, {1, 2, 3, 4, 4, 4}, kPlayModeLast},
        {kPlayModeReverse, 4, {3, 2, 1, 0, 0, 0}, kPlayModeFirst},
    };
    setUpPages(5, 64);
    for (const Case& c : cases) {
        player.setMode(false, easeLinear, c.mode);
        EXPECT_EQ(player.current, c.firstPage) << c.mode;
        EXPECT_EQ(pageAfter(32), c.firstPage) << c.mode;
        EXPECT_EQ(pagesOver(6, 64), c.pages) << c.mode;
        // A finished run swaps its mode for the still mode of the end it reached, and that is what
        // makes isMoving() false.
        EXPECT_EQ(player.mode, c.endMode) << c.mode;
        EXPECT_FALSE(player.isMoving()) << c.mode;
    }
}

TEST_F(FlipbookPlayerTest, LoopPingpongTurnsAtBothEnds)
{
    setUpPages(4, 64);
    player.setMode(false, easeLinear, kPlayModeLoopPingpong);
    // Neither end is shown twice in a row, so four pages make a cycle of 2 * (4 - 1) = 6 updates,
    // and twelve updates cover two cycles.
    EXPECT_EQ(pagesOver(12, 64), (std::vector<std::uint32_t>{1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(player.mode, kPlayModeLoopPingpong);
}

TEST_F(FlipbookPlayerTest, OnePageLoopPingpongStaysOnPageZero)
{
    // Counted the same way, one page would make a cycle of 0 steps. The player must stay on page 0
    // and keep its moving mode.
    setUpPages(1, 64);
    player.setMode(false, easeLinear, kPlayModeLoopPingpong);
    EXPECT_EQ(pagesOver(6, 64), (std::vector<std::uint32_t>(6, 0)));
    EXPECT_TRUE(player.isMoving());
}

TEST_F(FlipbookPlayerTest, PingpongPlaysToTheOtherEndAndStops)
{
    setUpPages(4, 64);
    player.setMode(false, easeLinear, kPlayModePingpong);
    EXPECT_EQ(pagesOver(5, 64), (std::vector<std::uint32_t>{1, 2, 3, 3, 3}));
    EXPECT_EQ(player.mode, kPlayModeLast);

    // The finished run left the mode at last, so this is a new start and not a repeat of the
    // running mode.
    player.setMode(false, easeLinear, kPlayModePingpong);
    EXPECT_TRUE(player.backward) << "started again from the last page";
    EXPECT_EQ(pagesOver(5, 64), (std::vector<std::uint32_t>{2, 1, 0, 0, 0}));
    EXPECT_EQ(player.mode, kPlayModeFirst);
}

TEST_F(FlipbookPlayerTest, TheSameModeWithTheSameFlagAndCurveDoesNotRestart)
{
    setUpPages(10, 64);
    player.setMode(false, easeLinear, kPlayModeLoop);
    advance(32);
    pagesOver(2, 64);
    // Mode, flag and curve all match the running loop, so the call changes nothing and page 2,
    // reached at 160 ms, stays. A caller may therefore ask for the same mode again and again
    // without holding the player at page 0.
    player.setMode(false, easeLinear, kPlayModeLoop);
    EXPECT_EQ(player.current, 2u);
    player.setMode(true, easeLinear, kPlayModeLoop);
    EXPECT_EQ(player.current, 0u) << "another flag restarts";
}

TEST_F(FlipbookPlayerTest, StillModesAndModesOnNoPages)
{
    setUpPages(6, 64);
    // A page away from both ends, so that the still mode has to move it: last goes to 6 - 1 = 5.
    player.current = 3;
    player.setMode(false, easeLinear, kPlayModeLast);
    EXPECT_EQ(player.current, 5u);
    EXPECT_FALSE(player.isMoving());
    player.setMode(false, easeLinear, kPlayModeFirst);
    EXPECT_EQ(player.current, 0u);

    // Without pages there is no last page to go to. The mode is kept through the update and
    // applied when the count arrives, so 7 pages give page 6.
    FlipbookPlayer empty(clock);
    empty.setMode(false, easeLinear, kPlayModeLast);
    empty.update();
    empty.setFrameCount(7);
    EXPECT_EQ(empty.current, 6u) << "\"last\" before the pages arrive shows the last page";
}

TEST_F(FlipbookPlayerTest, PlayToTheCurrentPageHoldsItAtOnce)
{
    setUpPages(10, 64);
    player.showPage(4);
    // The way to the target is 0 steps long, so the player goes straight to the held page instead
    // of starting a run.
    player.playToPage(4, easeLinear, false, kPlayModePingpong);
    EXPECT_EQ(player.mode, kPlayModePage);
    EXPECT_FALSE(player.isMoving());
}

TEST_F(FlipbookPlayerTest, ARepeatedPlayToThePageDoesNotRestartTheRun)
{
    setUpPages(10, 64);
    player.playToPage(6, easeLinear, false, kPlayModePingpong);
    EXPECT_EQ(player.runLength, 6u);
    std::uint32_t start = player.runStart;
    advance(10);
    // Target and curve match the current run, which is enough for the call to be ignored.
    player.playToPage(6, easeLinear, true, kPlayModeLoop);
    EXPECT_EQ(player.runStart, start) << "flag and direction are not compared";
    player.update();
    // With the backdated frame, 64 + 10 = 74 ms have passed and one step is due. The next updates
    // fall at 138 to 394 ms and make steps 2 to 6.
    EXPECT_EQ(player.current, 1u) << "the run was backdated by one frame";
    EXPECT_EQ(pagesOver(6, 64), (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 6}));
    EXPECT_EQ(player.mode, kPlayModePage);
}

TEST_F(FlipbookPlayerTest, PlayToPageDirections)
{
    struct Case {
        std::uint32_t from;
        std::uint32_t to;
        std::uint32_t direction;
        std::vector<std::uint32_t> pages;
    };
    // Of ten pages, 8 to 1 takes 3 steps forward across the end or 7 steps back. Loop pingpong
    // takes the shorter way, pingpong goes straight without wrapping, loop goes forward and loop
    // reverse backward, wrapping where needed.
    const Case cases[] = {
        {8, 1, kPlayModeLoopPingpong, {9, 0, 1}},
        {1, 8, kPlayModeLoopPingpong, {0, 9, 8}},
        {8, 1, kPlayModePingpong, {7, 6, 5, 4, 3, 2, 1}},
        {8, 1, kPlayModeLoop, {9, 0, 1}},
        {1, 8, kPlayModeLoop, {2, 3, 4, 5, 6, 7, 8}},
        {1, 8, kPlayModeLoopReverse, {0, 9, 8}},
        {3, 5, 0, {4, 5}},
    };
    setUpPages(10, 64);
    for (const Case& c : cases) {
        player.showPage(c.from);
        player.playToPage(c.to, easeLinear, false, c.direction);
        // The run length counts the target but not the starting page: 8 to 1 by loop is 10 - 8 + 1
        // = 3.
        EXPECT_EQ(player.runLength, c.pages.size()) << c.from << " to " << c.to << " by " << c.direction;
        // The run is backdated by one frame: half a frame on, one page is due.
        std::vector<std::uint32_t> pages;
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            pages.push_back(pageAfter(i == 0 ? 32 : 64));
        EXPECT_EQ(pages, c.pages) << c.from << " to " << c.to << " by " << c.direction;
        EXPECT_EQ(player.mode, kPlayModePage);
    }
}

TEST_F(FlipbookPlayerTest, AStallStepsAtMostTheRestOfTheRunAndOneMore)
{
    setUpPages(5, 100);
    player.setMode(false, easeLinear, kPlayModeLoop);
    // Two runs are 1000 ms or 10 steps. Two steps are made here, so the stall below can add 8 at
    // most, which leads from page 2 to page 0.
    ASSERT_EQ(pageAfter(250), 2u);
    // 1700 ms into a 500 ms run: unclamped it would step 15 pages (to page
    // 2); clamped to two runs it steps the rest of this run and one more.
    EXPECT_EQ(pageAfter(1450), 0u);
    // Counted from the old start, 1800 ms would be 18 steps and show page 3.
    EXPECT_EQ(pageAfter(100), 1u) << "the new run began at the stalled update";
}

TEST_F(FlipbookPlayerTest, WithNoSkipAStallAdvancesOnePageAndTheAnimationGoesOnFromThere)
{
    setUpPages(10, 100);
    // The flag set to true means no skipping: at 650 ms page 6 is due, five steps on, but an
    // update makes one step.
    player.setMode(true, easeLinear, kPlayModeLoop);
    ASSERT_EQ(pageAfter(150), 1u);
    EXPECT_EQ(pageAfter(500), 2u) << "one page, not five";
    EXPECT_EQ(pageAfter(100), 3u);
    EXPECT_EQ(pageAfter(100), 4u);
}

TEST_F(FlipbookPlayerTest, NothingMovesWithoutPagesSpeedOrARunningClock)
{
    setUpPages(10, 0);
    player.setMode(false, easeLinear, kPlayModeLoop);
    EXPECT_EQ(pagesOver(2, 100), (std::vector<std::uint32_t>{0, 0})) << "frame time 0";
    // Each hindrance is removed before the next is tried, so one cause at a time holds the page.
    player.frameTime = 100;
    clock->pause();
    EXPECT_EQ(pagesOver(2, 100), (std::vector<std::uint32_t>{0, 0})) << "paused clock";
    clock->resume(true);
    player.frameCount = 0;
    EXPECT_EQ(pagesOver(2, 100), (std::vector<std::uint32_t>{0, 0})) << "no pages";
}

TEST_F(FlipbookPlayerTest, ARunTooLongForThirtyTwoBitsStepsByTime)
{
    // 65537 pages of 65536 ms: the run is 2^32 + 65536 ms long, which 32-bit
    // arithmetic would wrap to 65536 ms and step two whole runs at once.
    setUpPages(65537, 65536);
    player.setMode(false, easeLinear, kPlayModeLoop);
    // 200000 / 65536 is a little over 3, so three steps are due. Page count times frame time has
    // to be formed in 64 bits.
    EXPECT_EQ(pageAfter(200000), 3u);
}

TEST_F(FlipbookPlayerTest, ANewFrameTimeKeepsThePhase)
{
    setUpPages(10, 100);
    player.setMode(false, easeLinear, kPlayModeLoop);
    ASSERT_EQ(pageAfter(550), 5u);
    // 550 ms at 100 ms a page is 5.5 pages, which at 200 ms a page is 1100 ms. Another 200 ms
    // makes 6.5 pages, so page 6; without the rescaling, 750 ms would show page 3.
    EXPECT_EQ(player.setFrameTime(200), 1100u);
    EXPECT_EQ(pageAfter(200), 6u);

    FlipbookPlayer still(clock);
    EXPECT_EQ(still.setFrameTime(50), 0u) << "no run and no speed yet: the run starts now";
}

TEST_F(FlipbookPlayerTest, FewerPagesKeepThePlayerWithinThem)
{
    setUpPages(10, 64);
    player.setMode(false, easeLinear, kPlayModeLoop);
    advance(32);
    pagesOver(7, 64);
    ASSERT_EQ(player.current, 7u);
    // Page 7 no longer exists, so the page falls to the last one, 4, and the run is made to agree:
    // four of its five steps are done.
    player.setFrameCount(5);
    EXPECT_EQ(player.current, 4u);
    EXPECT_EQ(player.runLength, 5u);
    EXPECT_EQ(player.runStepped, 4u);

    player.playToPage(1, easeLinear, false, kPlayModeLoop);
    // Page 4 is clamped to 1, which is already the target, so the run ends as a held page.
    player.setFrameCount(2);
    EXPECT_EQ(player.mode, kPlayModePage) << "page and target fall together";
    EXPECT_EQ(player.current, 1u);
}

TEST_F(FlipbookPlayerTest, APlayToPageRunAdaptsToANewPageCount)
{
    setUpPages(10, 64);
    player.showPage(2);
    player.playToPage(8, easeLinear, false, kPlayModePingpong);
    pageAfter(32);
    // With the backdated frame, the two updates fall at 96 and 160 ms, which makes two steps from
    // page 2.
    ASSERT_EQ(pageAfter(64), 4u);
    ASSERT_EQ(player.runStepped, 2u);
    // The target 8 is clamped to 5 and the run starts over from the page shown, 4, leaving one
    // step to go and none made.
    player.setFrameCount(6);
    EXPECT_EQ(player.target, 5u);
    EXPECT_EQ(player.runLength, 1u);
    EXPECT_EQ(player.runStepped, 0u);

    player.frameCount = 10;
    player.showPage(8);
    player.playToPage(1, easeLinear, false, kPlayModeLoop);
    EXPECT_EQ(player.runLength, 3u);
    // The way across the end is now 12 - 8 + 1 = 5 steps instead of 10 - 8 + 1 = 3.
    player.setFrameCount(12);
    EXPECT_EQ(player.runLength, 5u) << "a wrapping run grows with the pages";
}

TEST_F(FlipbookPlayerTest, SavedStateRestoresModesAndPages)
{
    setUpPages(10, 64);
    player.showPage(2);
    player.playToPage(7, easeLinear, false, kPlayModePingpong);
    SpriteState state;
    player.saveState(state);
    EXPECT_EQ(state.textMap["page_mode"], "play_to_page");
    // The target is saved and not the page shown, so restoring jumps to where the run would have
    // ended.
    EXPECT_EQ(state.intMap["page_index"], 7);

    FlipbookPlayer restored(clock);
    restored.frameCount = 10;
    restored.restoreState(state);
    EXPECT_EQ(restored.mode, kPlayModePage);
    EXPECT_EQ(restored.current, 7u);

    SpriteState playing;
    // Unlike setMode, which starts play at page 0, a restored play goes on from the saved page.
    playing.textMap["page_mode"] = "play";
    playing.intMap["page_index"] = 3;
    restored.restoreState(playing);
    EXPECT_EQ(restored.mode, kPlayModePlay);
    EXPECT_EQ(restored.current, 3u);
    EXPECT_TRUE(restored.forward);

    SpriteState looping;
    player.setMode(false, easeLinear, kPlayModeLoopReverse);
    player.saveState(looping);
    // A loop is saved by its mode name alone, without a page to return to.
    EXPECT_EQ(looping.intMap.count("page_index"), 0u);
    restored.restoreState(looping);
    EXPECT_EQ(restored.mode, kPlayModeLoopReverse);

    // Names that parsePlayMode does not know leave the mode as it was. One of them is the text
    // modeName gives for a value that is no mode.
    for (const char* ignored : {"", "dance", "unknown"}) {
        SpriteState other;
        other.textMap["page_mode"] = ignored;
        restored.restoreState(other);
        EXPECT_EQ(restored.mode, kPlayModeLoopReverse) << ignored;
    }
}

TEST_F(FlipbookPlayerTest, ACopyRestartsAMovingSourceAndCopiesAStillOne)
{
    setUpPages(10, 64);
    player.rate = 15.0f;
    player.baseRate = 15.0f;
    player.pageNames["door"] = 3;
    player.setMode(false, easeOut, kPlayModeLoop);
    pagesOver(4, 64);
    // A moving source hands over its mode, curve and speed but not its progress. The page names
    // stay behind, so the owner of the copy has to fill them in again.
    FlipbookPlayer moving(player, clock);
    EXPECT_EQ(moving.mode, kPlayModeLoop);
    EXPECT_EQ(moving.current, 0u) << "restarted";
    EXPECT_EQ(moving.easing, easeOut);
    EXPECT_EQ(moving.frameTime, 64u);
    EXPECT_FLOAT_EQ(moving.rate, 15.0f);
    EXPECT_TRUE(moving.pageNames.empty());

    player.playToPage(8, easeLinear, false, kPlayModeLoop);
    FlipbookPlayer toPage(player, clock);
    EXPECT_EQ(toPage.mode, kPlayModePlayToPage);
    EXPECT_EQ(toPage.target, 8u);
    EXPECT_TRUE(toPage.forward);

    player.showPage(6);
    FlipbookPlayer still(player, clock);
    EXPECT_EQ(still.mode, kPlayModePage);
    EXPECT_EQ(still.current, 6u);
}

TEST_F(FlipbookPlayerTest, ModeNamesPageNamesAndHoldModes)
{
    // The order matters: each mode is a single bit, from 1 for "first" up to 512 for
    // "play_to_page", and the loop checks name and bit in both directions.
    const char* names[] = {"first", "last", "play", "reverse", "loop", "loop_reverse", "loop_pingpong", "pingpong",
                           "page", "play_to_page"};
    std::uint32_t bit = 1;
    for (const char* name : names) {
        EXPECT_EQ(parsePlayMode(name), bit);
        EXPECT_STREQ(FlipbookPlayer::modeName(bit), name);
        bit <<= 1;
    }
    EXPECT_EQ(parsePlayMode("Loop"), 0u);
    EXPECT_EQ(parsePlayMode(""), 0u);
    // 3 is the bits of first and last together, which is no single mode.
    EXPECT_STREQ(FlipbookPlayer::modeName(3), "unknown");

    for (std::uint32_t first : {0u, kPlayModeFirst, kPlayModePlay, kPlayModeLoop, kPlayModeLoopPingpong,
                                kPlayModePingpong, kPlayModePage, kPlayModePlayToPage})
        EXPECT_EQ(FlipbookPlayer::holdModeFor(first), kPlayModeFirst) << first;
    // 1024 is the bit after the last named mode. It holds the last page, while 0 above holds the
    // first.
    for (std::uint32_t last : {kPlayModeLast, kPlayModeReverse, kPlayModeLoopReverse, 1024u})
        EXPECT_EQ(FlipbookPlayer::holdModeFor(last), kPlayModeLast) << last;

    player.pageNames["open"] = 4;
    EXPECT_EQ(player.pageByName("open"), 4u);
    // An unknown name gives 0, which is also a real page, so a caller cannot tell the two apart by
    // the result.
    EXPECT_EQ(player.pageByName("shut"), 0u);
    EXPECT_EQ(player.pageByName(""), 0u);
}

} // namespace
} // namespace kesto
