// The game clock actions, the game mode and awards, and the high scores:
// nested pauses, freezes that grow, stops that hold, the awards per mode and
// what the profiles file keeps of them (and not of the clock).

#include "core/event.h"
#include "state/award_actions.h"
#include "state/awards_section.h"
#include "state/high_scores_section.h"
#include "tests/state/level_scene.h"
#include "tests/support/section_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using profileSections::Awards;
using profileSections::HighScores;

// Moves a simulated time forward, lets the game clock take it in, and checks which spans count as
// elapsed. Pauses, freezes and stops each withhold time in their own way, and the tests tell them
// apart by the exact milliseconds left over. The other half covers awards and high scores, as
// sections written to text and read back. The last test joins both: a profile is saved, emptied
// and loaded again while the clock stands paused.
class GameClockAwardsTest : public test::LevelScene {
protected:
    // The tick's game clock step after the time has moved on.
    static void tickClock(unsigned milliseconds)
    {
        advance(milliseconds);
        updateGameClock();
    }
    // Runs the actions with the tick's profile and runs steps until they
    // have ended; false when they have not after 20 ticks.
    bool runToMark(const std::string& actions)
    {
        // The mark comes last in the list, so it appears once the actions before it are through,
        // however many steps they take.
        runActions(actions + "<test_mark tag=\"done\"/>");
        for (int ticks = 0; ticks < 20 && marks().empty(); ++ticks) {
            ProfileManager::poll();
            updateActionRuns();
        }
        // The log has to hold this one mark and nothing else, so a mark left over from earlier
        // also gives false.
        return takeMarks() == std::vector<std::string>{"done"};
    }
};

TEST_F(GameClockAwardsTest, PausesNestAndAForcedResumeEndsThemAll)
{
    runActions("<start_game_clock/>");
    tickClock(100);
    runActions("<pause_game_clock/><pause_game_clock/>");
    tickClock(50);
    runActions("<resume_game_clock/>");
    tickClock(50);
    EXPECT_TRUE(gameClock.isPaused()) << "two pauses, one resume";
    EXPECT_EQ(gameClock.elapsed(), 100u);
    // The first resume ends the remaining pause and the second finds none. That surplus must not
    // be carried over: if it cancelled the pause that follows, the next 40 ms would count and the
    // final value would be 170 instead of 130.
    runActions("<resume_game_clock/><resume_game_clock/><pause_game_clock/>");
    tickClock(40);
    runActions("<pause_game_clock/><resume_game_clock force=\"1\"/>");
    EXPECT_FALSE(gameClock.isPaused());
    tickClock(30);
    EXPECT_EQ(gameClock.elapsed(), 130u) << "no paused span counts";
}

TEST_F(GameClockAwardsTest, AFreezeGrowsWhileItRunsAndEndsOnce)
{
    int unfrozen = 0;
    int id = Event<EventUnfreezeClockArgListType>::connect([&](const EventUnfreezeClockArgListType& args) {
        EXPECT_EQ(args.clock, &gameClock);
        ++unfrozen;
    });
    runActions("<start_game_clock/>");
    tickClock(500);
    runActions("<freeze_game_clock freeze_time=\"2\"/>");
    tickClock(1500);
    // The second freeze adds its second to the running one: 2 s + 1 s is 3000 ms from the start of
    // the first. The two ticks of 1500 reach exactly that, and the freeze still holds at the
    // boundary.
    runActions("<freeze_game_clock freeze_time=\"1\"/>");
    tickClock(1500);
    EXPECT_EQ(unfrozen, 0) << "the first freeze alone would have ended";
    EXPECT_EQ(gameClock.elapsed(), 500u);
    // The tick that passes the end counts just its excess: 500 + 3001 - 3000 = 501.
    tickClock(1);
    EXPECT_EQ(unfrozen, 1) << "one freeze of 3 s";
    EXPECT_EQ(gameClock.elapsed(), 501u);
    tickClock(3000);
    EXPECT_EQ(unfrozen, 1);
    // The handler refers to a local variable, so it must be gone before the test returns.
    Event<EventUnfreezeClockArgListType>::disconnect(id);
}

TEST_F(GameClockAwardsTest, AStopHoldsAndOnlyAFreshClockRunsAgain)
{
    // Times are given in seconds and kept in milliseconds, fractions included: 30.5 becomes 30500.
    // Without start_clock the clock is set but does not run.
    runActions("<set_game_clock_time total_time=\"90\" fast_time=\"30.5\"/>");
    EXPECT_EQ(gameClock.limit, 90000);
    EXPECT_EQ(gameClock.fast, 30500);
    EXPECT_FALSE(gameClock.isStarted());
    runActions("<set_game_clock_time total_time=\"60\" fast_time=\"20\" start_clock=\"1\"/>");
    EXPECT_TRUE(gameClock.isStarted());
    tickClock(200);
    runActions("<stop_game_clock/>");
    tickClock(300);
    // If a second stop moved the stopping point, the 300 ms in between would count and this would
    // read 500.
    runActions("<stop_game_clock/>");
    EXPECT_EQ(gameClock.elapsed(), 200u) << "the first stop holds";
    runActions("<start_game_clock/>");
    EXPECT_TRUE(gameClock.isStopped()) << "a start leaves the stop";

    // A reset clears the started and stopped states and the elapsed time but keeps both limits, so
    // the next start counts from zero.
    runActions("<reset_game_clock/>");
    EXPECT_EQ(gameClock.limit, 60000);
    EXPECT_EQ(gameClock.fast, 20000);
    EXPECT_FALSE(gameClock.isStarted());
    EXPECT_FALSE(gameClock.isStopped());
    EXPECT_EQ(gameClock.elapsed(), 0u);
    runActions("<start_game_clock/>");
    tickClock(250);
    EXPECT_EQ(gameClock.elapsed(), 250u);
}

TEST_F(GameClockAwardsTest, AwardsAreKeptForEveryModeOrForTheCurrentOne)
{
    // An award given without mode_specific is filed under the empty mode name. A query that names
    // a mode does not fall back on it, and names are compared with their case.
    runActions("<add_award name=\"gold\"/>");
    EXPECT_EQ(branch("<if_has_award award=\"gold\"/>"), "true");
    EXPECT_EQ(branch("<if_has_award award=\"gold\" mode=\"x\"/>"), "false");
    EXPECT_EQ(branch("<if_has_award award=\"Gold\"/>"), "false");

    runActions("<set_game_mode mode=\"hard\"/><add_award name=\"star\" mode_specific=\"1\"/>"
               "<add_award name=\"star\" mode_specific=\"1\"/>");
    EXPECT_EQ(gameMode(), "hard");
    // The word "(current)" is resolved when the condition runs, so the same query turns false once
    // the mode is "easy".
    EXPECT_EQ(branch("<if_has_award award=\"star\" mode=\"(current)\"/>"), "true");
    EXPECT_EQ(branch("<if_has_award award=\"star\" mode=\"hard\"/>"), "true");
    EXPECT_EQ(branch("<if_has_award award=\"star\"/>"), "false");
    runActions("<set_game_mode mode=\"easy\"/>");
    EXPECT_EQ(branch("<if_has_award award=\"star\" mode=\"(current)\"/>"), "false");

    // Star was added twice and is written once. The empty mode name sorts first.
    EXPECT_EQ(test::writtenSection(*activeSection<Awards>()),
              "<section>\n"
              "\t<mode name=\"\">\n\t\t<award name=\"gold\"/>\n\t</mode>\n"
              "\t<mode name=\"hard\">\n\t\t<award name=\"star\"/>\n\t</mode>\n"
              "</section>\n");
    // Element names do not matter here: "other" is read as a mode and "x" as an award. A missing
    // name counts as the empty one for modes and awards alike, so the bare award is kept under "".
    test::ParsedDocument document("<section><mode name=\"hard\"><award name=\"a\"/></mode>"
                                  "<mode><x name=\"&lt;b&gt;\"/><award/></mode>"
                                  "<other name=\"hard\"><award name=\"c\"/></other></section>");
    Awards read;
    read.read(document.get());
    EXPECT_FALSE(read.hasAward("hard", "a")) << "the later mode of a name replaces the earlier";
    EXPECT_TRUE(read.hasAward("hard", "c"));
    EXPECT_TRUE(read.hasAward("", "<b>"));
    EXPECT_TRUE(read.hasAward("", ""));
}

TEST_F(GameClockAwardsTest, HighScoresRoundTripAndAProfileSaveLeavesTheClockAlone)
{
    HighScores scores;
    // The value is above 2147483647, so it would not survive being handled as a signed 32-bit
    // number.
    scores.value("time") = 4000000000u;
    scores.value("landed") += 12;
    // Asking for an unknown type creates it with 0, which is why "new" shows up in the text below.
    EXPECT_EQ(scores.value("new"), 0u);
    std::string text = test::writtenSection(scores);
    EXPECT_EQ(text, "<section>\n\t<score type=\"landed\" value=\"12\"/>\n\t<score type=\"new\" value=\"0\"/>\n"
                    "\t<score type=\"time\" value=\"4000000000\"/>\n</section>\n");
    // The extra score follows the section's end tag, so it is no child of the element that is read
    // and landed stays 12.
    test::ParsedDocument document(text + "<score type=\"landed\" value=\"3\"/>");
    HighScores read;
    read.read(document.get());
    EXPECT_EQ(read.scores, scores.scores);
    test::ParsedDocument later("<section><score type=\"a\" value=\"1\"/><s type=\"a\" value=\"2\"/><s/></section>");
    read.read(later.get());
    // The later entry of the same type wins, whatever its element is called.
    EXPECT_EQ(read.value("a"), 2u);
    EXPECT_EQ(read.value(""), 0u);

    ASSERT_TRUE(ProfileManager::addProfile(0, u"Ann"));
    // The profile has to be active before the sections are filled, since activeSection() answers
    // for the active one.
    ProfileManager::setActiveProfile(0);
    activeSection<HighScores>()->value("landed") = 7;
    activeSection<Awards>()->addAward("hard", "gold");
    levels().recordResult({2, kRankExpert, 12345, 90});
    runActions("<set_game_clock_time total_time=\"60\" start_clock=\"1\"/>");
    tickClock(700);
    runActions("<pause_game_clock/>");
    ASSERT_TRUE(runToMark("<save_profile/>"));
    // Emptying the sections in memory makes sure that the values checked below come from the file.
    activeProfile()->resetSections();
    ASSERT_TRUE(runToMark("<load_profile/>"));
    EXPECT_EQ(activeSection<HighScores>()->value("landed"), 7u);
    EXPECT_TRUE(activeSection<Awards>()->hasAward("hard", "gold"));
    const LevelResult* result = levels().findResult(2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->rank, kRankExpert);
    EXPECT_EQ(result->time, 12345u);
    EXPECT_EQ(result->score, 90u);
    // Neither the save nor the load touched the clock: it is still paused at 700 ms with its
    // limit.
    EXPECT_TRUE(gameClock.isPaused());
    EXPECT_EQ(gameClock.limit, 60000);
    EXPECT_EQ(gameClock.elapsed(), 700u);
}

} // namespace
} // namespace kesto
