// The credits roll: the file's lines and columns, and the clones each
// next_credit spawns from the templates with their lists.

#include "core/event.h"
#include "core/xml_text.h"
#include "scene/containers/sprite_container.h"
#include "screen_items/credits_roll.h"
#include "screen_items/credits_roll_events.h"
#include "tests/screen_items/screen_item_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kesto {
namespace {

using screenItems::CreditsRoll;

// A line as text: its columns joined by "|", headings in brackets.
std::u16string describe(const CreditLine& line)
{
    // The parser hands headings over without their brackets, so they are put back here; otherwise
    // a heading and a plain line with the same text would compare equal.
    auto item = [](const std::u16string& text, bool section) { return section ? u"[" + text + u"]" : text; };
    std::u16string out = item(line.text, line.textIsSection);
    // The bar depends on twoColumns and not on sideText being empty, so "name|" keeps its bar and
    // stays distinct from "name".
    if (line.twoColumns)
        out += u"|" + item(line.sideText, line.sideTextIsSection);
    return out;
}

std::vector<std::u16string> describeFile(const std::string& bytes)
{
    std::vector<std::u16string> lines;
    // The byte count goes along with the pointer, so a zero byte inside the text does not end the
    // input early.
    for (const CreditLine& line : parseCredits(bytes.data(), bytes.size()))
        lines.push_back(describe(line));
    return lines;
}

TEST(CreditsFile, LinesColumnsAndHeadings)
{
    struct Case {
        std::string file;
        std::vector<std::u16string> lines;
    };
    // A line end separates lines, so two of them give three lines, the last one empty. Brackets
    // make a heading when they enclose the whole column: "[Head] plain" loses the bracketed part
    // and stays plain text, while "x]y [z" is left as it is. The zero byte case needs the explicit
    // length 3, since a string built from the bare literal would stop after "a".
    const Case cases[] = {
        {"[Name]", {u"[Name]"}},
        {"  [ Sound  ]  ", {u"[Sound]"}},
        {"a|b\n|b\nname|\n", {u"a|b", u"|b", u"name|", u""}},
        {"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
        {"\r\n\r\n", {u"", u"", u""}},
        {"a|b|c", {u"a|b|c"}},
        {"\xEF\xBB\xBFx", {u"x"}},
        {"[Head] plain", {u"plain"}},
        {"x]y [z", {u"x]y [z"}},
        {"[Left]|  [Right] ", {u"[Left]|[Right]"}},
        {"  \t \n", {u"", u""}},
        {"caf\xC3\xA9 \xF0\x9F\x8E\xB5", {u"caf\u00E9 \U0001F3B5"}},
        {std::string("a\0b", 3), {u"ab"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describeFile(c.file), c.lines) << c.file;
}

class CreditsRollTest : public test::ScreenItemScene {
protected:
    CreditsRollTest()
    {
        for (const char* name : {"cs", "cn", "ss", "sn"})
            addString(room, name, "<string key=\"greeting\"/>");
        // The lists mark the text shown and wait for the test to end them.
        for (const char* side : {"left", "center", "right"})
            room->actionLists[side] =
                listOf(joined({"<l><test_mark tag=\"", side, "\"/><test_wait runs=\"100\"/></l>"}));
    }
    CreditsRoll* roll(const std::string& file)
    {
        std::filesystem::create_directories("kesto_win");
        // Binary mode keeps the CR and LF bytes as the test wrote them. The stream is a temporary
        // that closes at the end of this statement, so the file is complete before the roll reads
        // it.
        std::ofstream("kesto_win/credits.txt", std::ios::binary) << file;
        void* slot = nullptr;
        const XmlElement* element =
            document("<credits_roll path=\"credits.txt\" center_section=\"cs\" center_name=\"cn\" side_section=\"ss\""
                     " side_name=\"sn\" left_actions=\"left\" center_actions=\"center\" right_actions=\"right\"/>");
        // The builder returns true while it wants another call and keeps its progress in slot. The
        // limit of 1000 calls ends the loop even if it never finishes.
        for (int step = 0; step < 1000 && screenItems::createCreditsRoll(element, room, nullptr, &slot); ++step) {
        }
        return static_cast<CreditsRoll*>(slot);
    }
    // Each spawned clone as template:text, in the layer's order.
    std::vector<std::string> clones() const
    {
        std::vector<std::string> out;
        // An empty name is what tells a clone from a template. The cast below is unchecked, so a
        // test must not add unnamed sprites of another kind to this room.
        for (Sprite* sprite : room->sprites)
            if (sprite->name.empty())
                out.push_back(templateOf(sprite) + ":" + utf16ToUtf8(static_cast<StringSprite*>(sprite)->suffix));
        return out;
    }
    // Walks back from the clone to the nearest named sprite, which works because clones stand
    // directly behind their template. The clone must be in the room's list.
    std::string templateOf(const Sprite* clone) const
    {
        auto at = std::find(room->sprites.begin(), room->sprites.end(), clone);
        while (at != room->sprites.begin() && (*at)->name.empty())
            --at;
        return (*at)->name;
    }
    static void nextCredit() { fireEvent<EventRollCreditsLineArgListType>(); }
};

TEST_F(CreditsRollTest, EachNextCreditSpawnsOneLine)
{
    CreditsRoll* credits = roll("[Team]\r\nAnn|Bo\r\n\r\n|Cy\r\nDee|\r\nEnd");
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(credits->lines.size(), 6u);
    EXPECT_FALSE(room->findSprite("cs")->visible) << "the templates are hidden";
    for (int line = 0; line < 6; ++line)
        nextCredit();
    // The six marks come from five lines: "Ann|Bo" runs two lists, the blank line none, and a line
    // with one empty column just the list of its filled side.
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"center", "left", "right", "right", "left", "center"}));
    EXPECT_EQ(clones(), (std::vector<std::string>{"cs:Team", "cn:End", "sn:Dee", "sn:Cy", "sn:Bo", "sn:Ann"}));
    nextCredit();
    EXPECT_TRUE(takeMarks().empty()) << "past the last line nothing until the roll starts over";

    fireEvent<EventRollCreditsStartArgListType>();
    nextCredit();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"center"})) << "start_credits goes back to the first line";
    EXPECT_EQ(clones().size(), 7u) << "the spawned sprites run on";

    fireEvent<EventRollCreditsStopArgListType>();
    tick();
    EXPECT_TRUE(clones().empty()) << "stop_credits removes the spawned sprites through their callbacks";
    // One line was spawned after the restart, so this 0 comes from the stop and not from the start
    // event above.
    EXPECT_EQ(credits->next, 0u) << "the last sprite's run ended: the roll starts over";
}

TEST_F(CreditsRollTest, AnUnreadableFileRollsOneLine)
{
    void* slot = nullptr;
    const XmlElement* element = document("<credits_roll path=\"missing.txt\" center_name=\"cn\" "
                                         "center_actions=\"center\"/>");
    while (screenItems::createCreditsRoll(element, room, nullptr, &slot)) {
    }
    nextCredit();
    EXPECT_EQ(clones(), (std::vector<std::string>{"cn:Credits could not be loaded"}));
}

TEST_F(CreditsRollTest, TheRunOfTheLastSpriteRewindsTheRoll)
{
    // Replaces the waiting list of the fixture. Without test_wait a run ends inside nextCredit, so
    // the checks need no tick.
    room->actionLists["center"] = listOf("<l><test_mark tag=\"c\"/></l>");
    CreditsRoll* credits = roll("a\nb\nc");
    nextCredit();
    nextCredit();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"c", "c"}));
    EXPECT_TRUE(clones().empty()) << "a run that ended at once removed its clone";
    EXPECT_EQ(credits->next, 0u) << "and as the last sprite's run it rewound the roll";
}

} // namespace
} // namespace kesto
