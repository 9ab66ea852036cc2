// The level display: pages of levels in designer-laid slots, with their
// texts, pictures, state lists, page number and page sprites, and the
// selection of a slot's level.

#include "core/event.h"
#include "core/random_stream.h"
#include "scene/script/number_text.h"
#include "screen_items/level_display.h"
#include "state/flags_section.h"
#include "state/level_events.h"
#include "tests/screen_items/screen_item_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using screenItems::LevelDisplay;
using Marks = std::vector<std::string>;

// Builds level displays over numbered slot sprites, moves them with events and compares what the
// sprites show. The constructor gives each level state an action list that leaves a mark, so
// takeMarks() tells which state each slot was built in and in what order. A test defines its
// levels first and then creates the display, which fills its first page at once; page() and the
// set event rebuild it from another level. The default random stream is seeded the same way each
// time, so placeholder picks can be predicted.
class LevelDisplayTest : public test::ScreenItemScene {
protected:
    LevelDisplayTest()
    {
        test::registerTestActions();
        // The mark carries the name of the sprite the list runs on, so a locked level in slot 1
        // leaves "locked r1".
        for (const char* state : {"locked", "placeholder", "not_played", "failed", "passed", "expert", "master"})
            room->actionLists[state] = listOf(joined({"<l><test_mark tag=\"", state, " (sprite)\"/></l>"}));
        RandomStream::get("")->reseed(3);
    }

    // Levels "L0" ... with the attributes, then the placeholders "P0" ...
    void defineLevels(int count, int placeholders, const std::string& attributes = "")
    {
        std::string items = "<level_data>";
        for (int i = 0; i < count; ++i)
            items += "<level name=\"L" + std::to_string(i) + "\" " + attributes + "/>";
        for (int i = 0; i < placeholders; ++i)
            items += "<placeholder name=\"P" + std::to_string(i) + "\"/>";
        // Definitions add up: a test may call this and then define() more levels, which are
        // numbered on from the ones before.
        define(items + "</level_data>");
    }
    // Slots of a name text "n<i>", a time text "t<i>" and a rank "r<i>",
    // and the display of the attributes over them.
    LevelDisplay* display(int slotCount, const std::string& attributes)
    {
        std::string slots;
        for (int i = 0; i < slotCount; ++i) {
            std::string index = std::to_string(i);
            for (const char* part : {"n", "t", "r"})
                if (!room->findSprite(part + index))
                    addString(room, (part + index).c_str(), "<string key=\"greeting\"/>");
            slots += "<slot name=\"n" + index + "\" time_limit=\"t" + index + "\" rank=\"r" + index + "\"/>";
        }
        return make<LevelDisplay>(screenItems::createLevelDisplay,
                                  "<level_display locked_actions=\"locked\" placeholder_actions=\"placeholder\" "
                                  "not_played_actions=\"not_played\" failed_actions=\"failed\" "
                                  "passed_actions=\"passed\" expert_actions=\"expert\" master_actions=\"master\" " +
                                      attributes + ">" + slots + "</level_display>");
    }
    StringSprite* text(const std::string& spriteName) const
    {
        return static_cast<StringSprite*>(room->findSprite(spriteName));
    }
    // The keys of the name texts, and whether each is enabled.
    std::vector<std::string> names(int slotCount) const
    {
        std::vector<std::string> keys;
        for (int i = 0; i < slotCount; ++i) {
            StringSprite* name = text("n" + std::to_string(i));
            // A disabled name reads as "P0 off", and a slot with neither level nor placeholder as
            // " off".
            keys.push_back(name->key + (name->enabled ? "" : " off"));
        }
        return keys;
    }
    // An amount of 0 moves by a whole page, as many levels as there are slots; another amount
    // moves by that many levels.
    static void page(bool forward, int amount = 0, const std::string& name = "")
    {
        fireEvent<EventLevelDisplayPageArgListType>(name, amount, forward);
    }
};

TEST_F(LevelDisplayTest, TheLastPageFillsItsSlotsWithPlaceholders)
{
    // 25 levels in 10 slots make three pages, starting at levels 0, 10 and 20. The last holds five
    // levels and leaves five slots for placeholders.
    defineLevels(25, 3);
    addString(room, "page", "<string key=\"greeting\"/>");
    addString(room, "next", "<string/>");
    LevelDisplay* levels = display(10, "page_display=\"page\" next_page=\"next\" show_total_pages=\"1\"");
    EXPECT_EQ(names(2), (Marks{"L0", "L1"}));
    EXPECT_TRUE(text("next")->visible);
    takeMarks();

    // A second stream with the fixture's seed repeats the draws of the default one. The first two
    // pages are full and draw nothing, so both streams are still level when the third page is
    // built.
    RandomStream expected;
    expected.reseed(3);
    page(true);
    takeMarks();
    page(true);
    EXPECT_EQ(levels->pageStart, 20u);
    Marks shown = {"L20", "L21", "L22", "L23", "L24"};
    Marks ran = {"not_played r0", "not_played r1", "not_played r2", "not_played r3", "not_played r4"};
    for (int i = 5; i < 10; ++i) {
        // The step comes before the state is read, and the state modulo the 3 placeholders gives
        // the pick. Swapping the two would predict the pick of the slot before.
        expected.step();
        shown.push_back("P" + std::to_string(expected.state() % 3) + " off");
        ran.push_back("placeholder r" + std::to_string(i));
    }
    EXPECT_EQ(names(10), shown) << "disabled placeholders drawn from the default stream";
    EXPECT_EQ(takeMarks(), ran);
    // Going back shows a full page and draws nothing; coming forward again draws five more, so
    // placeholders are picked anew at each build and not remembered.
    page(false);
    page(true);
    for (int i = 5; i < 10; ++i)
        expected.step();
    EXPECT_EQ(RandomStream::get("")->state(), expected.state()) << "one draw per placeholder slot and build";
    EXPECT_FALSE(text("next")->visible);
    EXPECT_EQ(text("page")->prefix, u"3");
    EXPECT_EQ(text("page")->suffix, u"3");

    // A whole page on from 20 would be 30, past the end, so the start stops at the last level, 25
    // - 1 = 24.
    page(true);
    EXPECT_EQ(levels->pageStart, 24u) << "not 30";
}

TEST_F(LevelDisplayTest, StateListsRunOnTheRankSprite)
{
    // With a single placeholder the pick is P0 whatever the stream gives, so the names below can
    // be written out.
    defineLevels(0, 1);
    define("<level_data><level name=\"open\"/><level name=\"shut\"><requirements>"
           "<flag_set flag=\"key\" this_level_only=\"1\"/></requirements></level>"
           "<level name=\"a\"/><level name=\"b\"/><level name=\"c\"/><level name=\"d\"/></level_data>");
    // The first number is the level's index: open is 0 and shut is 1, so 2 to 5 are a to d. The
    // third is the time in milliseconds and the fourth the score.
    levels().recordResult({2, kRankFail, 61000, 1234});
    levels().recordResult({3, kRankPass, 0, 0});
    levels().recordResult({4, kRankExpert, 0, 0});
    levels().recordResult({5, kRankMaster, 0, 0});
    addString(room, "score", "<string key=\"greeting\"/>");
    addString(room, "time", "<string key=\"greeting\"/>");
    takeMarks();

    display(7, "");
    EXPECT_EQ(names(7), (Marks{"open", "shut", "a", "b", "c", "d", "P0 off"})) << "shown, not replaced";
    EXPECT_EQ(takeMarks(), (Marks{"not_played r0", "locked r1", "failed r2", "passed r3", "expert r4", "master r5",
                                  "placeholder r6"}));
    // Only the name changes with use_placeholders: slot 1 shows P0 but still runs the locked list,
    // not the placeholder one.
    display(3, "use_placeholders=\"1\"");
    EXPECT_EQ(names(3), (Marks{"open", "P0 off", "a"})) << "a locked level hides behind a placeholder";
    EXPECT_EQ(takeMarks(), (Marks{"not_played r0", "locked r1", "failed r2"}));

    make<LevelDisplay>(screenItems::createLevelDisplay,
                       "<level_display><slot name=\"n0\" player_score=\"score\" player_time=\"time\"/>"
                       "</level_display>");
    // Moves two levels on, to level a with its recorded result. 61000 ms is 61 seconds, shown as 1
    // and 01, and the score has no thousands separator.
    page(true, 2);
    EXPECT_EQ(text("score")->prefix, u"1234");
    EXPECT_EQ(text("time")->prefix, u"1");
    EXPECT_EQ(text("time")->suffix, u"01");
}

TEST_F(LevelDisplayTest, TimesRoundToWholeSecondsAndZeroHides)
{
    // Minutes go in the prefix and two-digit seconds in the suffix. 125 gives 2 and 05; 59.5
    // rounds to 60 and must carry into the minutes as 1 and 00; 720.4 rounds down to 12 and 00.
    define("<level_data><level name=\"a\" time_limit=\"125\"/><level name=\"b\" time_limit=\"59.5\"/>"
           "<level name=\"c\" time_limit=\"0\"/><level name=\"d\" time_limit=\"720.4\"/></level_data>");
    display(1, "");
    struct Case {
        std::u16string prefix;
        std::u16string suffix;
        bool visible;
    };
    // The third level has no limit: its sprite is hidden and keeps the 1 and 00 of the level
    // before.
    const Case cases[] = {{u"2", u"05", true}, {u"1", u"00", true}, {u"1", u"00", false}, {u"12", u"00", true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (i != 0)
            page(true, 1);
        StringSprite* limit = text("t0");
        EXPECT_EQ(limit->prefix, cases[i].prefix) << i;
        EXPECT_EQ(limit->suffix, cases[i].suffix) << i;
        EXPECT_EQ(limit->visible, cases[i].visible) << "a later value shows the sprite again, " << i;
    }
    // The text of the string's own key stands between the prefix and the suffix.
    EXPECT_EQ(shown(text("t0")), u"12Hello00");
}

TEST_F(LevelDisplayTest, PageNumbersCountAsTheFlagsSay)
{
    // Seven levels here and three below make ten, which is four pages of three slots.
    defineLevels(7, 1);
    define("<level_data><level name=\"shut\"><requirements><flag_set flag=\"key\"/></requirements></level>"
           "<level name=\"shut\"/><level name=\"shut\"/></level_data>");
    addString(room, "page", "<string key=\"greeting\"/>");
    struct Case {
        const char* attributes;
        std::uint32_t start;
        const char16_t* prefix;
        const char16_t* suffix;
    };
    // Start 6 is the third page. Counted from zero it is 2, and reversed among four pages 3 - 2 =
    // 1. Counting from zero leaves the total alone: start 3 shows 1 with a total of 4.
    const Case cases[] = {
        {"show_total_pages=\"1\"", 0, u"1", u"4"},
        {"reverse_pages=\"1\"", 0, u"4", u""},
        {"reverse_pages=\"1\" show_page_zero=\"1\"", 0, u"3", u""},
        {"reverse_pages=\"1\" show_page_zero=\"1\"", 6, u"1", u""},
        {"show_page_zero=\"1\" show_total_pages=\"1\"", 3, u"1", u"4"},
        {"total_pages_unlocked=\"1\" show_total_pages=\"1\"", 0, u"1", u"3"},
        {"total_pages_unlocked=\"1\" show_total_pages=\"1\"", 6, u"3", u"3"},
    };
    for (const Case& c : cases) {
        // The page text is shared by the cases, and those without a total expect an empty suffix,
        // so the one left by the case before must go.
        setPrefixText(text("page"), u"");
        setSuffixText(text("page"), u"");
        LevelDisplay* levels = display(3, std::string("name=\"pages\" page_display=\"page\" ") + c.attributes);
        fireEvent<EventSetLevelDisplayArgListType>("pages", static_cast<std::int32_t>(c.start), 0);
        EXPECT_EQ(levels->pageStart, c.start) << c.attributes;
        EXPECT_EQ(text("page")->prefix, c.prefix) << c.attributes << " at " << c.start;
        EXPECT_EQ(text("page")->suffix, c.suffix) << c.attributes << " at " << c.start;
        // Earlier displays live on, so each is renamed to keep the next event for "pages" from
        // reaching it and writing to the same page text.
        levels->name = "done";
    }
}

TEST_F(LevelDisplayTest, PageSpritesFollowTheUnlockedLevels)
{
    // Two slots put a and b on the first page, c and d on the second. Level d is open, but the
    // locked c before it is enough to hide the next sprite.
    define("<level_data><level name=\"a\"/><level name=\"b\"/><level name=\"c\"><requirements>"
           "<flag_set flag=\"key\"/></requirements></level><level name=\"d\"/></level_data>");
    addString(room, "next", "<string/>");
    addString(room, "back", "<string/>");
    struct Case {
        const char* attributes;
        bool nextVisible;
        bool nextEnabled;
        bool backVisible;
    };
    const Case cases[] = {
        {"", false, true, false},
        {"show_locked_pages=\"1\"", true, true, false},
        {"disable_page_sprites=\"1\"", true, false, false},
    };
    for (const Case& c : cases) {
        for (const char* sprite : {"next", "back"}) {
            // Each case starts from visible and enabled sprites, so a state left by the case
            // before cannot pass for a result.
            text(sprite)->setVisible(true);
            text(sprite)->setEnabled(true);
        }
        display(2, std::string("next_page=\"next\" previous_page=\"back\" ") + c.attributes);
        EXPECT_EQ(text("next")->visible, c.nextVisible) << c.attributes;
        EXPECT_EQ(text("next")->enabled, c.nextEnabled) << c.attributes;
        // The first page has nothing before it. Checking both properties together accepts a back
        // sprite that is either hidden or disabled.
        EXPECT_EQ(text("back")->visible && text("back")->enabled, c.backVisible) << c.attributes;
    }
}

TEST_F(LevelDisplayTest, WithoutPlaceholdersOrSlotsNothingDividesByZero)
{
    // Two slots are left over with no placeholder to pick. They are blanked and disabled but still
    // run the placeholder list, and a draw modulo zero must not happen.
    defineLevels(1, 0);
    display(3, "");
    EXPECT_EQ(names(3), (Marks{"L0", " off", " off"}));
    EXPECT_FALSE(text("t1")->visible);
    EXPECT_EQ(takeMarks(), (Marks{"not_played r0", "placeholder r1", "placeholder r2"}));
    EXPECT_EQ(RandomStream::get("")->state(), RandomStream::get("")->seed()) << "no draw";

    LevelDisplay* empty = make<LevelDisplay>(screenItems::createLevelDisplay, "<level_display name=\"none\"/>");
    // A start other than 0 makes a wrong move visible. With no slots the page size is zero, so
    // neither paging nor the set event may divide by it.
    empty->pageStart = 5;
    page(true, 0, "none");
    page(false, 0, "none");
    fireEvent<EventSetLevelDisplayArgListType>("none", 0, 0);
    EXPECT_EQ(empty->pageStart, 5u) << "a page of no slots moves nothing";
}

TEST_F(LevelDisplayTest, SelectingANameSlotReadiesItsLevel)
{
    define("<level_data><level name=\"a\" time_limit=\"90\" fast_time=\"30\">"
           "<select_actions><test_mark tag=\"selected in (layer)\"/></select_actions></level></level_data>");
    LevelDisplay* levelsShown = display(1, "");
    // Set by hand so that the return to 0 shows the event did the work. The -1 in the event asks
    // for the current level, which is cleared here too.
    levelsShown->pageStart = 3;
    levels().currentLevel = -1;
    fireEvent<EventSetLevelDisplayArgListType>("", -1, 0);
    EXPECT_EQ(levelsShown->pageStart, 0u) << "no current level: the page of level 0";
    // The clock is started so that the later checks can tell a selection, which stops it, from a
    // sprite that selects nothing.
    gameClock.start();
    takeMarks();

    fireEvent<EventSelectLevelArgListType>(room->findSprite("r0"));
    dispatch();
    EXPECT_EQ(levels().currentLevel, -1) << "the rank sprite selects nothing";
    EXPECT_TRUE(gameClock.isStarted());

    // Only the slot's name sprite selects. The limits of 90 and 30 seconds reach the clock in
    // milliseconds, and the level's own list runs in the layer of the display.
    fireEvent<EventSelectLevelArgListType>(room->findSprite("n0"));
    dispatch();
    EXPECT_EQ(levels().currentLevel, 0);
    EXPECT_EQ(gameClock.limit, 90000);
    EXPECT_EQ(gameClock.fast, 30000);
    EXPECT_FALSE(gameClock.isStarted());
    EXPECT_EQ(takeMarks(), (Marks{"selected in room"}));
}

} // namespace
} // namespace kesto
