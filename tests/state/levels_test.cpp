// The levels of the game data and the "levels" save section: records read
// from "level_data", the requirements that lock levels, the best result kept
// per level, the section's text, and the profile display fields.

#include "screen_items/profile_display.h"
#include "state/flags_section.h"
#include "state/inventory_item.h"
#include "state/inventory_section.h"
#include "tests/state/level_scene.h"
#include "tests/support/section_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kesto {
namespace {

using profileSections::Levels;
using resourceItems::InventoryItem;

// Feeds level data texts, stored results and profile state to the game's level functions and
// checks what they answer. A test calls define() to append levels to the global lists, changes the
// active profile's sections, and reads the locks back through locked() or directly. Level indexes
// connect the parts: a result stored by pass(i) belongs to the level at position i of the level
// list. The lists and sections keep their state between steps, so a step that needs a fresh start
// calls forgetLevels() and resets or replaces the sections first.
class LevelsTest : public test::LevelScene {
protected:
    // Items are registered through a static add(), so they would outlive the test if not destroyed
    // here.
    ~LevelsTest() override { InventoryItem::destroyAll(); }

    // Element i answers for level i. The profile's state at the time of the call decides, so tests
    // call this again after each change.
    static std::vector<bool> locked()
    {
        std::vector<bool> states;
        for (std::uint32_t i = 0; i < levelCount(); ++i)
            states.push_back(isLevelLockedForActiveProfile(i));
        return states;
    }
    // The two zeros are time and score. Calling this twice with the same index and rank keeps the
    // first result, because the second ties on rank and its score of 0 is not higher.
    static void pass(std::int32_t index, std::int32_t rank = kRankPass)
    {
        levels().recordResult(LevelResult{index, rank, 0, 0});
    }
};

TEST_F(LevelsTest, LevelDataGivesLevelsPlaceholdersAndTheirFields)
{
    define("<level_data>"
           "<level name=\"one\" display=\"pic\" description=\"desc\" time_limit=\"90.5\" goal=\"100\" reward=\"10\" "
           "reward_type=\"gold\" fast_time=\"30\" fast_reward=\"3\" fast_type=\"speed\" expert_goal=\"150\" "
           "expert_reward=\"20\" expert_type=\"e\" master_goal=\"x9\" master_reward=\"40\" master_type=\"m\">"
           "<select_actions><test_mark tag=\"select\"/></select_actions>"
           "<pass_actions><test_mark tag=\"pass\"/></pass_actions>"
           "<fail_actions><test_mark tag=\"fail\"/></fail_actions></level>"
           "<bonus name=\"spare\" goal=\"7\"/>"
           "<level name=\"two\"><test_mark tag=\"direct\"/></level>"
           "</level_data>");
    // Asserted because the checks below index into both lists. The bonus element goes to the
    // placeholder list and takes no level index, which is why "two" is found at 1 and not at 2.
    ASSERT_EQ(levelCount(), 2u);
    ASSERT_EQ(placeholderLevelList().size(), 1u);
    EXPECT_EQ(placeholderLevelList()[0].name, "spare");
    EXPECT_EQ(placeholderLevelList()[0].tiers[kNormalTier].threshold, 7u);
    EXPECT_EQ(findLevel("two"), 1);
    EXPECT_EQ(findLevel("Two"), -1) << "names compare exactly";

    const LevelRecord& one = levelList()[0];
    EXPECT_EQ(one.display, "pic");
    EXPECT_EQ(one.description, "desc");
    // Times are given in seconds and held in milliseconds: "90.5" becomes 90500 and "30" becomes
    // 30000.
    EXPECT_EQ(one.timeLimit, 90500u);
    EXPECT_EQ(one.fastTime(), 30000u);
    // One entry per tier, in the order normal, fast, expert, master. The fast tier's threshold is
    // its time in milliseconds, not a score. The master goal "x9" does not start with a digit and
    // is read as 0.
    const std::uint32_t thresholds[] = {100, 30000, 150, 0};
    const std::uint32_t rewards[] = {10, 3, 20, 40};
    const char* types[] = {"gold", "speed", "e", "m"};
    for (std::size_t tier = 0; tier < kTierCount; ++tier) {
        EXPECT_EQ(one.tiers[tier].threshold, thresholds[tier]) << tier;
        EXPECT_EQ(one.tiers[tier].reward, rewards[tier]) << tier;
        EXPECT_EQ(one.tiers[tier].type, types[tier]) << tier;
    }
    const SharedPtr<ActionList>* lists[] = {&one.selectActions, &one.passActions, &one.failActions};
    const char* tags[] = {"select", "pass", "fail"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(*lists[i]) << tags[i];
        // Running a list and taking its single mark shows that the actions landed in the right
        // list. Taking the marks also empties the record, so each round sees its own tag alone.
        runActionList(Context{room}, nullptr, nullptr, *lists[i], nullptr);
        EXPECT_EQ(takeMarks(), std::vector<std::string>{tags[i]});
    }
    // The label is present although the text of the level defines none.
    EXPECT_EQ(one.selectActions->labels.count("start"), 1u);

    const LevelRecord& two = levelList()[1];
    ASSERT_TRUE(two.selectActions) << "actions held directly are the select list";
    EXPECT_FALSE(two.passActions);
    runActionList(Context{room}, nullptr, nullptr, two.selectActions, nullptr);
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"direct"});

    define("<level_data><level name=\"one\"/></level_data>");
    EXPECT_EQ(levelCount(), 3u) << "every walk appends its levels";
    EXPECT_EQ(findLevel("one"), 0) << "the first of a name is found";
}

TEST_F(LevelsTest, ARequirementBindsTheLevelsReadAfterItUnlessItIsForThisLevelOnly)
{
    // The requirement read inside "a" is put on a list that outlives its level_data element, so it
    // also locks "c", which comes from a second element.
    define("<level_data><level name=\"a\"><requirements><tokens amount=\"5\"/></requirements></level>"
           "<level name=\"b\"/></level_data>"
           "<level_data><level name=\"c\"/></level_data>");
    EXPECT_EQ(locked(), (std::vector<bool>{true, true, true}));
    // Four tokens are one short of the five required. The "gold" token below makes five, and
    // spending one brings the count back to four.
    tokens().add(4, "");
    EXPECT_EQ(locked(), (std::vector<bool>{true, true, true}));
    tokens().add(1, "gold");
    EXPECT_EQ(locked(), (std::vector<bool>{false, false, false})) << "every token type counts";
    tokens().spend(1);
    EXPECT_EQ(locked(), (std::vector<bool>{true, true, true})) << "only tokens still to spend count";

    forgetLevels();
    // Starts the second half without the four tokens left over from the first.
    tokens() = profileSections::Tokens{};
    // With this_level_only the requirement stays with "a" and never enters the inherited list, so
    // "b" is open from the start.
    define("<level_data><level name=\"a\"><requirements><tokens amount=\"5\" this_level_only=\"1\"/>"
           "</requirements></level><level name=\"b\"/></level_data>");
    EXPECT_EQ(locked(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(inheritedRequirements().empty());
}

TEST_F(LevelsTest, EachRequirementKindHoldsAndFailsAsItsStateSays)
{
    // The lamp serves both the item and the group requirement. The rope belongs to another group
    // and is the counterexample further down.
    InventoryItem::add("lamp", new InventoryItem())->group = "tools";
    InventoryItem::add("rope", new InventoryItem())->group = "gear";
    // A case holds one requirement and the change that meets it. The requirement has to lock the
    // level on a fresh profile and release it once meet() has run.
    struct Case {
        const char* requirement;
        std::function<void()> meet;
    };
    // The lambdas capture these pointers by reference, so the assignments after each
    // resetSections() in the loop reach them. Captured by value, they would still hold the
    // sections from before the reset.
    auto* flags = activeSection<profileSections::Flags>();
    auto* inventory = activeSection<profileSections::Inventory>();
    const Case cases[] = {
        {"<inventory_item item=\"lamp\"/>", [&] { inventory->add("lamp", 1); }},
        {"<inventory_group group=\"tools\"/>", [&] { inventory->add("lamp", 1); }},
        {"<flag_set flag=\"door\"/>", [&] { flags->saved.insert("door"); }},
        {"<tokens amount=\"3\"/>", [&] { tokens().add(3, "t"); }},
        {"<level name=\"first\"/>", [&] { pass(0); }},
        {"<anything count=\"3\"/>", [&] {
             // Results of rank pass or better are counted, so pass, expert and master make three.
             // Only two levels are defined here; the result for index 2 counts even so.
             pass(0, kRankExpert);
             pass(1);
             pass(2, kRankMaster);
         }},
    };
    for (const Case& c : cases) {
        forgetLevels();
        activeProfile()->resetSections();
        flags = activeSection<profileSections::Flags>();
        inventory = activeSection<profileSections::Inventory>();
        // "first" takes index 0 so that the level requirement has something to name; the level
        // under test is index 1.
        define(std::string("<level_data><level name=\"first\"/><level name=\"test\"><requirements>") +
               c.requirement + "</requirements></level></level_data>");
        EXPECT_TRUE(isLevelLockedForActiveProfile(1)) << c.requirement;
        c.meet();
        EXPECT_FALSE(isLevelLockedForActiveProfile(1)) << c.requirement;
    }

    forgetLevels();
    activeProfile()->resetSections();
    // Both requirements must hold at once. The flag starts out clear, so at first only the missing
    // tool keeps the level locked.
    define("<level_data><level name=\"first\"/><level name=\"test\"><requirements><flag_cleared flag=\"door\"/>"
           "<inventory_group group=\"tools\"/></requirements></level></level_data>");
    activeSection<profileSections::Inventory>()->add("rope", 1);
    EXPECT_TRUE(isLevelLockedForActiveProfile(1)) << "an item of another group";
    activeSection<profileSections::Inventory>()->add("lamp", 1);
    EXPECT_FALSE(isLevelLockedForActiveProfile(1)) << "the flag is clear";
    activeSection<profileSections::Flags>()->saved.insert("door");
    EXPECT_TRUE(isLevelLockedForActiveProfile(1)) << "the flag is set";

    forgetLevels();
    activeProfile()->resetSections();
    define("<level_data><level name=\"first\"/><level><requirements><level name=\"first\"/><x name=\"nobody\"/>"
           "</requirements></level></level_data>");
    pass(0, kRankFail);
    EXPECT_TRUE(isLevelLockedForActiveProfile(1)) << "a fail is not a pass";
    // Replaces the fail stored for index 0, since a pass has the higher rank. The first
    // requirement now holds, and the unknown name alone keeps the lock.
    pass(0);
    EXPECT_TRUE(isLevelLockedForActiveProfile(1)) << "no level has the other name";
}

TEST_F(LevelsTest, TheBetterResultIsKeptByRankThenScore)
{
    Levels section;
    // The fields are level index, rank, time and score. The return value tells whether the result
    // was stored.
    EXPECT_TRUE(section.recordResult({4, 2, 3000, 100}));
    EXPECT_FALSE(section.recordResult({4, 2, 5000, 100})) << "the time never decides";
    EXPECT_EQ(section.findResult(4)->time, 3000u);
    // Rank 3 replaces rank 2 although its score drops from 100 to 10 and its time is longer.
    EXPECT_TRUE(section.recordResult({4, 3, 6000, 10}));
    EXPECT_FALSE(section.recordResult({4, 2, 1000, 900})) << "a lower rank loses whatever its score";
    const LevelResult* stored = section.findResult(4);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->rank, 3);
    EXPECT_EQ(stored->score, 10u);
    EXPECT_EQ(stored->time, 6000u);
    // On equal rank, score 11 beats 10. The entry for level 4 is replaced and not added to, so
    // there is still one result.
    EXPECT_TRUE(section.recordResult({4, 3, 1, 11}));
    EXPECT_EQ(section.results.size(), 1u);
    EXPECT_EQ(section.findResult(5), nullptr);

    // Levels 4, 1 and 0 now hold ranks 3, 1 and 4. Two of them reach a pass (2) and all three
    // reach a fail (1). The highest passed index is 4, although level 0 has the better rank and
    // was recorded later.
    EXPECT_TRUE(section.recordResult({1, 1, 0, 0}));
    EXPECT_TRUE(section.recordResult({0, 4, 0, 0}));
    EXPECT_EQ(section.countAtLeast(kRankPass), 2u);
    EXPECT_EQ(section.countAtLeast(kRankFail), 3u);
    EXPECT_EQ(section.highestPassedIndex(), 4);
    EXPECT_EQ(Levels().highestPassedIndex(), -1);
}

TEST_F(LevelsTest, ResultsAreWrittenWithRankNamesAndSecondsAndReadAsTheyStand)
{
    Levels written;
    // Entries are written in stored order, without sorting by index, and a result without a rank
    // gets no rank attribute. Half a millisecond is added before the conversion to float seconds:
    // 12345 becomes 12.3455, which reads back as 12345 despite the float's error. The score of
    // 4000000000 needs the full unsigned range.
    written.results = {{0, kRankNone, 12345, 7}, {3, kRankMaster, 0, 4000000000u}, {2, kRankFail, 1, 0}};
    EXPECT_EQ(test::writtenSection(written),
              "<section>\n"
              "\t<score index=\"0\" time=\"12.345499992370605\" score=\"7\"/>\n"
              "\t<score index=\"3\" rank=\"master\" time=\"0.00050000002374872565\" score=\"4000000000\"/>\n"
              "\t<score index=\"2\" rank=\"fail\" time=\"0.001500000013038516\" score=\"0\"/>\n"
              "</section>\n");

    test::ParsedDocument document("<section><score index=\"0\" time=\"12.345499992370605\" score=\"7\"/>"
                                  "<score index=\"1\" passed=\"1\" rank=\"fail\"/><old index=\"2\" passed=\"0\"/>"
                                  "<score index=\"3\" rank=\"Eagle\"/><score index=\"3\" rank=\"e\"/>"
                                  "<score index=\"4\" rank=\"expert\"/><score rank=\"xyz\"/></section>");
    Levels read;
    read.read(document.get());
    struct Expected {
        std::int32_t index;
        std::int32_t rank;
        std::uint32_t time;
        std::uint32_t score;
    };
    // The passed attribute overrides the rank: "1" gives 2 even beside rank="fail", and "0" gives
    // 1. The element's name does not matter, as "old" shows. A missing index and an unknown rank
    // both become 0. Unlike recordResult(), reading does not merge the two entries for level 3.
    const Expected expected[] = {{0, 0, 12345, 7}, {1, 2, 0, 0}, {2, 1, 0, 0},
                                 {3, 3, 0, 0},     {3, 3, 0, 0}, {4, 3, 0, 0}, {0, 0, 0, 0}};
    ASSERT_EQ(read.results.size(), std::size(expected)) << "duplicates are kept";
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(read.results[i].levelIndex, expected[i].index) << i;
        EXPECT_EQ(read.results[i].rank, expected[i].rank) << i;
        EXPECT_EQ(read.results[i].time, expected[i].time) << i;
        EXPECT_EQ(read.results[i].score, expected[i].score) << i;
    }
    EXPECT_EQ(read.currentLevel, 0);

    struct Letter {
        const char* text;
        std::int32_t rank;
    };
    // The first letter decides, so "Eagle" and "e" both mean expert. The fallback -7 is no rank's
    // value, which makes it plain when the fallback was returned.
    const Letter letters[] = {{"expert", 3}, {"Eagle", 3}, {"e", 3}, {"F", 1},  {"master", 4},
                              {"Pass", 2},   {"xyz", -7},  {"", -7}, {nullptr, -7}};
    for (const Letter& letter : letters)
        EXPECT_EQ(parseRankLetter(letter.text, -7), letter.rank) << (letter.text ? letter.text : "null");
}

TEST_F(LevelsTest, TheLevelFieldsShowCountsOrTheOwnText)
{
    auto& fields = screenItems::ProfileDisplay::fieldRegistry();
    const auto& passed = fields.at("levels_passed");
    const auto& current = fields.at("current_level");
    // "Hello" is the sprite's own text. Seeing it again means that the field put no number in its
    // place.
    StringSprite* number = addString(room, "number", "<string key=\"greeting\"/>");
    Profile* profile = activeProfile();

    current.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"Hello") << "nothing passed";
    passed.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"Hello");

    // The current level is the highest passed index plus one, as shown to the player, plus the
    // numbering from 1: index 4 gives 5. The passed count is 2, because the fail on level 2 does
    // not count.
    pass(0);
    pass(2, kRankFail);
    pass(4, kRankExpert);
    current.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"5");
    passed.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"2");
    EXPECT_TRUE(number->suffixKey.empty());

    // A null profile stands for an empty slot and shows 1, while an existing profile with nothing
    // passed keeps the sprite's text.
    current.show(nullptr, number, nullptr);
    EXPECT_EQ(shown(number), u"1") << "an empty slot starts at level 1";
    passed.show(nullptr, number, nullptr);
    EXPECT_EQ(shown(number), u"Hello");
}

} // namespace
} // namespace kesto
