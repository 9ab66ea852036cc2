// The level actions: starting and completing the current level (rank,
// rewards, result and pass or fail list), the level's numbers in strings,
// the requests to level displays, and the two level conditions.

#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "screen_items/level_display.h"
#include "state/flags_section.h"
#include "state/level_actions.h"
#include "state/level_events.h"
#include "tests/state/level_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

class LevelActionsTest : public test::LevelScene {
protected:
    // Tokens of the type gained since the mark.
    static std::uint32_t gained(const std::string& type)
    {
        // A type never paid and a type paid 0 both give 0 here, so the reward test looks into
        // types to tell them apart.
        const TokenCount& count = tokens().countOf(type);
        return count.total - count.marked;
    }
    // The stored result of the current level after the completion.
    const LevelResult& completed(const std::string& action)
    {
        // The reference points at the stored result, so read it before the sections are reset. A
        // missing result gives rank -1; that value is static so that the reference outlives the
        // call.
        runActions(action);
        const LevelResult* result = levels().findResult(levels().currentLevel);
        static const LevelResult none{-1, -1, 0, 0};
        return result ? *result : none;
    }
};

TEST_F(LevelActionsTest, CompleteLevelJudgesFromTheGainsPaysAndKeepsTheBetterResult)
{
    define("<level_data><level name=\"one\" time_limit=\"60\" fast_time=\"2\" fast_reward=\"5\" fast_type=\"quick\" "
           "goal=\"100\" reward=\"10\" reward_type=\"gold\" expert_goal=\"150\" expert_reward=\"7\">"
           "<pass_actions><test_mark tag=\"pass\"/></pass_actions>"
           "<fail_actions><test_mark tag=\"fail\"/><test_wait runs=\"1\"/><test_mark tag=\"fail done\"/>"
           "</fail_actions></level></level_data>");
    // Held before start_level marks the tokens, so these 30 count neither for the goal nor for the
    // score.
    tokens().add(30, "");
    runActions("<start_level/>");
    EXPECT_TRUE(levelInProgress);
    EXPECT_TRUE(gameClock.isStarted());
    EXPECT_EQ(gameClock.limit, 60000);
    EXPECT_EQ(gameClock.fast, 2000);
    EXPECT_EQ(tokens().gainedSinceMark(), 0u) << "the tokens held before the start do not count";

    // Together 120 tokens: past the goal of 100, short of the expert goal of 150. Paying the 10
    // gold then brings the score to 130. At 2500 ms the fast time of 2000 ms is over.
    tokens().add(100, "");
    tokens().add(20, "blue");
    advance(2500);
    const LevelResult& result = completed("<complete_level/>");
    EXPECT_EQ(result.rank, kRankPass);
    EXPECT_EQ(result.time, 2500u);
    EXPECT_EQ(gained("gold"), 10u) << "the reward";
    EXPECT_EQ(gained("quick"), 0u) << "not fast";
    // The level gives no expert_type, so an expert reward of 7 would show up among the unnamed
    // tokens as 107.
    EXPECT_EQ(gained(""), 100u) << "the expert reward is not paid at pass";
    EXPECT_EQ(result.score, 130u) << "every type counts, the reward included";
    EXPECT_FALSE(levelInProgress);
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"pass"});

    // The fail list stops at its wait, yet the completing list goes on: "after" is marked first,
    // and "fail done" needs further ticks.
    EXPECT_TRUE(runActions("<complete_level rank=\"fail\"/><test_mark tag=\"after\"/>"))
        << "the fail list is not waited for";
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"fail", "after"}));
    tick(2);
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"fail done"}) << "a run of its own";
    EXPECT_EQ(levels().findResult(0)->rank, kRankPass) << "the better result stays";
    EXPECT_EQ(levels().results.size(), 1u);

    levels().currentLevel = 1;
    // Index 1 is past the single level defined, so starting, completing and showing a number must
    // all leave things as they are.
    runActions("<start_level/><complete_level passed=\"1\"/><set_level_string goal_tokens=\"1\"/>");
    EXPECT_TRUE(takeMarks().empty()) << "no level 1: nothing happens";
    EXPECT_EQ(levels().results.size(), 1u);
    forgetLevels();
    levels().currentLevel = 0;
    runActions("<complete_level passed=\"1\"/>");
    EXPECT_EQ(levels().results.size(), 1u) << "no levels at all";
}

TEST_F(LevelActionsTest, TheRankIsGivenOrJudgedFromTheGoalsReached)
{
    // The second level has no goal, so gains cannot bring it to a pass: 49 is a fail and 50 goes
    // straight to expert.
    define("<level_data><level name=\"tiers\" goal=\"100\" expert_goal=\"150\" master_goal=\"200\"/>"
           "<level name=\"no goal\" expert_goal=\"50\"/></level_data>");
    struct Case {
        int level;
        const char* action;
        std::uint32_t gains;
        std::int32_t rank;
    };
    // A bare complete_level is judged from the gains, and reaching a goal exactly is enough: 150
    // is already expert. The passed and expert attributes win over rank, and a capital in rank
    // does not matter. The word fine gives a fail although 300 gains reach the master goal, while
    // zero leaves the rank to the gains.
    const Case cases[] = {
        {0, "<complete_level/>", 120, kRankPass},
        {0, "<complete_level/>", 99, kRankFail},
        {0, "<complete_level/>", 150, kRankExpert},
        {0, "<complete_level/>", 200, kRankMaster},
        {0, "<complete_level expert=\"1\" rank=\"fail\"/>", 0, kRankExpert},
        {0, "<complete_level passed=\"1\" rank=\"master\"/>", 0, kRankPass},
        {0, "<complete_level rank=\"Master\"/>", 0, kRankMaster},
        {0, "<complete_level rank=\"fine\"/>", 300, kRankFail},
        {0, "<complete_level rank=\"zero\"/>", 300, kRankMaster},
        {1, "<complete_level/>", 49, kRankFail},
        {1, "<complete_level/>", 50, kRankExpert},
    };
    for (const Case& c : cases) {
        // A better result from an earlier row would be kept and hide the rank of this one. The
        // level and the mark are set after the reset so that it cannot undo them.
        activeProfile()->resetSections();
        levels().currentLevel = c.level;
        tokens().mark();
        tokens().add(c.gains, "");
        EXPECT_EQ(completed(c.action).rank, c.rank) << c.action << " after " << c.gains;
    }
}

TEST_F(LevelActionsTest, RewardsArePaidPerTierAndTheFastOneOnlyBelowANonZeroFastTime)
{
    // The rewards 1, 2, 4 and 8 have distinct sums, so the score alone tells which were paid: 15
    // means all four.
    define("<level_data><level name=\"all\" goal=\"1\" reward=\"1\" reward_type=\"r\" fast_time=\"5\" "
           "fast_reward=\"2\" fast_type=\"f\" expert_goal=\"2\" expert_reward=\"4\" expert_type=\"x\" master_goal=\"3\" "
           "master_reward=\"8\" master_type=\"m\"/>"
           "<level name=\"never fast\" fast_reward=\"9\" fast_type=\"f\" reward_type=\"zero\"/></level_data>");
    // Master also pays the tiers below it, and a time of 0 is below the fast time of 5 s.
    const LevelResult& master = completed("<complete_level rank=\"master\"/>");
    EXPECT_EQ(master.time, 0u) << "a clock never started";
    EXPECT_EQ(gained("f"), 2u);
    EXPECT_EQ(gained("r"), 1u);
    EXPECT_EQ(gained("x"), 4u);
    EXPECT_EQ(gained("m"), 8u);
    EXPECT_EQ(master.score, 15u);

    activeProfile()->resetSections();
    runActions("<start_level/>");
    // The comparison is strict: at exactly 5000 ms the fast reward is not paid, and an expert rank
    // pays 1 and 4, making 5.
    advance(5000);
    EXPECT_EQ(completed("<complete_level rank=\"expert\"/>").score, 5u) << "5 s is not below the fast time";
    EXPECT_EQ(tokens().types.count("m"), 0u);

    activeProfile()->resetSections();
    // Without a fast_time the limit is 0, and a time of 0 is not below it. The missing reward
    // counts as 0 but still leaves an entry of type zero, which a fail does not.
    levels().currentLevel = 1;
    EXPECT_EQ(completed("<complete_level rank=\"pass\"/>").score, 0u) << "a fast time of 0 never pays";
    EXPECT_EQ(tokens().types.count("zero"), 1u) << "a reward of 0 is still paid";
    EXPECT_EQ(tokens().types.count("f"), 0u);
    activeProfile()->resetSections();
    levels().currentLevel = 1;
    EXPECT_EQ(completed("<complete_level rank=\"fail\"/>").score, 0u);
    EXPECT_EQ(tokens().types.count("zero"), 0u) << "a fail pays nothing";
}

TEST_F(LevelActionsTest, SetLevelStringShowsTheChosenNumberAfterTheOwnText)
{
    define("<level_data><level goal=\"1200\" reward=\"2\" expert_goal=\"3\" expert_reward=\"4\" master_goal=\"5\" "
           "master_reward=\"6\"/></level_data>");
    StringSprite* number = addString(room, "number", "<string key=\"greeting\"/>");
    struct Case {
        const char* action;
        const char16_t* text;
    };
    // A value of 0 leaves an attribute off. With expert_tokens and master_reward both set the
    // former is shown, and with none set the number is 0. The row with a string attribute names
    // its string; the others use the Context's sprite.
    const Case cases[] = {
        {"<set_level_string goal_tokens=\"1\"/>", u"Hello1,200"},
        {"<set_level_string goal_reward=\"1\" goal_tokens=\"0\"/>", u"Hello2"},
        {"<set_level_string expert_tokens=\"1\" master_reward=\"1\"/>", u"Hello3"},
        {"<set_level_string expert_reward=\"1\"/>", u"Hello4"},
        {"<set_level_string master_tokens=\"1\"/>", u"Hello5"},
        {"<set_level_string master_reward=\"1\"/>", u"Hello6"},
        {"<set_level_string/>", u"Hello0"},
        {"<set_level_string string=\"number\" goal_reward=\"1\"/>", u"Hello2"},
    };
    for (const Case& c : cases) {
        // Each row starts with the entry text off and a suffix key set, so the action must turn
        // the text on and clear the key.
        number->showEntryText = false;
        number->suffixKey = "greeting";
        runActions(c.action, Context{room, number, nullptr});
        EXPECT_EQ(shown(number), c.text) << c.action;
        EXPECT_TRUE(number->suffixKey.empty()) << c.action;
    }
    // An unknown name does not fall back to the Context's sprite, which would then show 1,200.
    runActions("<set_level_string string=\"missing\" goal_tokens=\"1\"/>", Context{room, number, nullptr});
    EXPECT_EQ(shown(number), u"Hello2");
}

TEST_F(LevelActionsTest, DisplayRequestsNameTheLevelAndTheDisplaysPageFollows)
{
    define("<level_data><level name=\"a\"/><level name=\"b\"/><level name=\"c\"><requirements>"
           "<flag_set flag=\"key\" this_level_only=\"1\"/></requirements></level><level name=\"d\"/>"
           "<level name=\"e\"/></level_data>");
    // The listener and the display both receive the requests: the copies show what was sent,
    // pageStart what the display made of it.
    std::vector<EventSetLevelDisplayArgListType> requests;
    int id = Event<EventSetLevelDisplayArgListType>::connect(
        [&](const EventSetLevelDisplayArgListType& args) { requests.push_back(args); });
    screenItems::LevelDisplay display("pages", room, std::vector<screenItems::LevelSlot>(2));

    levels().recordResult({0, kRankPass, 0, 0});
    levels().recordResult({1, kRankExpert, 0, 0});
    // Here current wins over level: a and b are passed and c is locked, so index 3 is sent. The
    // name (layer) becomes room, which is not this display's.
    runActions("<set_level_display current=\"1\" level=\"2\" name=\"(layer)\" page_size=\"3\"/>", Context{room});
    ASSERT_EQ(requests.size(), 1u) << "dispatched at once";
    EXPECT_EQ(requests[0].level, 3) << "passed, passed, locked, open";
    EXPECT_EQ(requests[0].name, "room");
    EXPECT_EQ(requests[0].pageSize, 3);
    EXPECT_EQ(display.pageStart, 0u) << "another display's name";
    activeSection<profileSections::Flags>()->saved.insert("key");
    // With c unlocked the first open level is index 2, where the second page of two slots begins.
    // A request without a name reaches this display.
    runActions("<set_level_display current=\"1\"/>");
    EXPECT_EQ(requests.back().level, 2);
    EXPECT_EQ(display.pageStart, 2u);
    levels().recordResult({2, kRankPass, 0, 0});
    levels().recordResult({3, kRankPass, 0, 0});
    levels().recordResult({4, kRankPass, 0, 0});
    runActions("<set_level_display current=\"1\"/>");
    EXPECT_EQ(requests.back().level, 0) << "every level passed";
    EXPECT_EQ(display.pageStart, 0u);
    // The action counts levels from 1 and the request from 0, so 5 becomes 4, the last level,
    // alone on its page.
    runActions("<set_level_display level=\"5\" name=\"pages\"/>");
    EXPECT_EQ(requests.back().level, 4);
    EXPECT_EQ(display.pageStart, 4u);
    EXPECT_EQ(display.slots[0].levelIndex, 4);
    EXPECT_EQ(display.slots[1].levelIndex, -1) << "past the last level";
    levels().currentLevel = 3;
    runActions("<set_level_display/>");
    EXPECT_EQ(requests.back().level, -1);
    EXPECT_EQ(display.pageStart, 2u) << "the current level's page";
    // Pages of three begin at 0 and 3, so index 4 lands on 3 although the display has two slots.
    runActions("<set_level_display level=\"5\" page_size=\"3\"/>");
    EXPECT_EQ(display.pageStart, 3u);
    Event<EventSetLevelDisplayArgListType>::disconnect(id);

    struct Move {
        const char* action;
        std::uint32_t start;
    };
    // The rows build on one another, starting from 3. Without an amount a step is the two slots.
    // Going back stops at 0, and going on from 3 by two stops at 4, where the last page starts. An
    // amount of -1 goes back from 4 straight to 0, and forward it leaves 4 as it is.
    const Move moves[] = {
        {"<previous_level_display_page amount=\"1\"/>", 2},
        {"<previous_level_display_page/>", 0},
        {"<previous_level_display_page amount=\"1\"/>", 0},
        {"<next_level_display_page/>", 2},
        {"<next_level_display_page name=\"other\"/>", 2},
        {"<next_level_display_page name=\"pages\" amount=\"1\"/>", 3},
        {"<next_level_display_page/>", 4},
        {"<next_level_display_page amount=\"-1\"/>", 4},
        {"<previous_level_display_page amount=\"-1\"/>", 0},
    };
    for (const Move& move : moves) {
        runActions(move.action);
        EXPECT_EQ(display.pageStart, move.start) << move.action;
    }
    EXPECT_EQ(display.slots[0].levelIndex, 0);
    EXPECT_EQ(display.slots[1].levelIndex, 1);

    forgetLevels();
    runActions("<next_level_display_page amount=\"3\"/>");
    EXPECT_EQ(display.pageStart, 3u) << "with no levels the move stands";
}

TEST_F(LevelActionsTest, TheConditionsTestOneLevelOrACount)
{
    define("<level_data><level name=\"a\"/><level name=\"b\"/><level name=\"c\"/><level name=\"d\"><requirements>"
           "<flag_set flag=\"key\" this_level_only=\"1\"/></requirements></level><level name=\"e\"/></level_data>");
    levels().recordResult({0, kRankFail, 0, 0});
    levels().recordResult({1, kRankPass, 0, 0});
    levels().recordResult({2, kRankMaster, 0, 0});
    struct Case {
        const char* condition;
        const char* branch;
    };
    // A rank is a lower bound: b and c meet a pass count of 2, the master included. The count wins
    // over name, since c alone would be complete, and name wins over index without falling back to
    // it when unknown. Without a rank a pass is enough, as for index 1. Indexes outside the levels
    // are neither complete nor locked.
    const Case cases[] = {
        {"<if_level_complete count=\"2\" rank=\"pass\"/>", "true"},
        {"<if_level_complete count=\"3\" name=\"c\"/>", "false"},
        {"<if_level_complete count=\"1\" rank=\"master\"/>", "true"},
        {"<if_level_complete count=\"2\" rank=\"m\"/>", "false"},
        {"<if_level_complete index=\"1\"/>", "true"},
        {"<if_level_complete/>", "false"},
        {"<if_level_complete index=\"0\" rank=\"fail\"/>", "true"},
        {"<if_level_complete name=\"c\" rank=\"expert\"/>", "true"},
        {"<if_level_complete name=\"b\" rank=\"expert\" index=\"2\"/>", "false"},
        {"<if_level_complete name=\"nobody\" index=\"2\"/>", "false"},
        {"<if_level_complete index=\"-1\" rank=\"x\"/>", "false"},
        {"<if_level_locked index=\"3\"/>", "true"},
        {"<if_level_locked name=\"d\" index=\"0\"/>", "true"},
        {"<if_level_locked/>", "false"},
        {"<if_level_locked index=\"7\"/>", "false"},
        {"<if_level_locked name=\"nobody\"/>", "false"},
        {"<if_level_locked index=\"-1\"/>", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(branch(c.condition), c.branch) << c.condition;
    activeSection<profileSections::Flags>()->saved.insert("key");
    EXPECT_EQ(branch("<if_level_locked index=\"3\"/>"), "false");
}

TEST_F(LevelActionsTest, ASelectedSlotMakesItsLevelCurrentAtTheNextDispatch)
{
    define("<level_data><level name=\"a\"/><level name=\"b\" time_limit=\"90\" fast_time=\"30\">"
           "<select_actions><test_mark tag=\"(layer) (sprite)\"/></select_actions></level></level_data>");
    // Three slots face two levels, so the last one gets index -1 and selects nothing.
    std::vector<screenItems::LevelSlot> slots(3);
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        slots[i].fastReward = addString(room, names[i], "<string/>");
        slots[i].rank = addString(room, (std::string(names[i]) + " rank").c_str(), "<string/>");
    }
    screenItems::LevelDisplay display("", room, slots);
    EXPECT_EQ(display.slots[2].levelIndex, -1);
    // Runs beforehand so that the selection can be seen to stop it.
    gameClock.start();

    runActions("<select_level sprite=\"second\"/>", Context{room});
    EXPECT_EQ(levels().currentLevel, 0) << "posted";
    DeferredCallQueue::instance().run();
    EXPECT_EQ(levels().currentLevel, 1);
    EXPECT_EQ(gameClock.limit, 90000);
    EXPECT_EQ(gameClock.fast, 30000);
    EXPECT_FALSE(gameClock.isStarted());
    // The list runs in the display's layer, so (layer) is replaced, while (sprite) stays as
    // written.
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"room (sprite)"}) << "in the display's layer, about no sprite";

    // The first belongs to a slot without a level, the second is a slot's rank string, which does
    // not select, and the third does not exist. The queue runs each time, so a posted selection
    // would show.
    const char* ignored[] = {"<select_level sprite=\"third\"/>", "<select_level sprite=\"first rank\"/>",
                             "<select_level sprite=\"missing\"/>"};
    for (const char* action : ignored) {
        runActions(action, Context{room});
        DeferredCallQueue::instance().run();
        EXPECT_EQ(levels().currentLevel, 1) << action;
    }
    runActions("<select_level/>", Context{room, display.slots[0].fastReward, nullptr});
    DeferredCallQueue::instance().run();
    EXPECT_EQ(levels().currentLevel, 0) << "the Context's sprite";
    EXPECT_EQ(gameClock.limit, 0);
    EXPECT_TRUE(takeMarks().empty()) << "the level has no select list";
}

} // namespace
} // namespace kesto
