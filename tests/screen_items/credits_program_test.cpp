// A credits roll end to end: the real program on the null host with data
// built by kesto-pack and the default random stream reseeded. The credits
// file has a signature, CRLF line ends, sections, two-column lines, blank
// lines and a last line without an end; a sequence of next_credit spawns
// clones of the four templates, each running its list, and stop_credits
// takes them all away.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

// Each list marks its side and keeps its clone for a minute, longer than
// the run lasts, so that the clones stay to be looked at.
DataFiles creditsGame()
{
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<reseed seed=\"7\"/><set_screen screen=\"room\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/room/room.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\""
             " red=\"32\" green=\"64\" blue=\"96\"/>"
             "<string name=\"cs\" left=\"200\" right=\"600\" top=\"500\" bottom=\"540\"/>"
             "<string name=\"cn\" left=\"200\" right=\"600\" top=\"540\" bottom=\"580\"/>"
             "<string name=\"ss\" left=\"0\" right=\"400\" top=\"500\" bottom=\"540\"/>"
             "<string name=\"sn\" left=\"0\" right=\"400\" top=\"540\" bottom=\"580\"/>"
             "</layer>"},
            {"kesto_win/room/room.kls",
             "<layer>"
             "<action_list name=\"left\"><test_mark tag=\"left\"/><delay amount=\"60\"/></action_list>"
             "<action_list name=\"center\"><test_mark tag=\"center\"/><delay amount=\"60\"/></action_list>"
             "<action_list name=\"right\"><test_mark tag=\"right\"/><delay amount=\"60\"/></action_list>"
             "<credits_roll path=\"room\\credits.txt\" center_section=\"cs\" center_name=\"cn\""
             " side_section=\"ss\" side_name=\"sn\" left_actions=\"left\" center_actions=\"center\""
             " right_actions=\"right\"/>"
             "</layer>"},
            {"kesto_win/room/credits.txt",
             "\xEF\xBB\xBF[Credits]\r\n\r\nDesign|Ann\r\n[Music]|Bo\r\n|Cy\r\nDee|\r\nEve|Fay|Gus\r\nLast words"}};
}

// The room's sprites in drawing order after the backdrop: a template by its
// name, a clone (which has none) as "+" and the text it shows after its
// entry's, which the roll writes (the entry's own is not shown).
Names roomSprites()
{
    Names names;
    SpriteContainer* room = LayerStack::findByName("room");
    if (!room)
        return names;
    for (Sprite* sprite : room->sprites) {
        if (!sprite->name.empty()) {
            if (sprite->name != "frame")
                names.push_back(sprite->name);
            continue;
        }
        auto* string = dynamic_cast<StringSprite*>(sprite);
        std::u16string text = string && !string->showEntryText ? string->suffix : u"?";
        names.push_back("+" + std::string(text.begin(), text.end()));
    }
    return names;
}

void runInRoom(const std::string& actions)
{
    runActionList(Context{LayerStack::findByName("room")}, nullptr, nullptr, listFromText(actions), nullptr);
}

class CreditsProgramTest : public ProgramFixture {
protected:
    CreditsProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }
};

TEST_F(CreditsProgramTest, NextCreditSpawnsTheFilesLinesInOrderAndStopTakesThemAway)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", creditsGame()));
    constexpr int kCredits = 9;
    constexpr int kEvery = 3;
    int readyAt = 0;
    // After each next_credit: the marks of the lists it ran, then the room.
    std::vector<std::pair<Names, Names>> seen;
    Names afterStop;
    for (int frame = 1; frame < 200; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* room = LayerStack::findByName("room");
            if (readyAt == 0 && room && !room->isLoading())
                readyAt = frame;
            if (readyAt == 0)
                return;
            int step = frame - readyAt;
            if (step % kEvery == 0 && step / kEvery < kCredits)
                runInRoom("<next_credit/>");
            if (step % kEvery == 1 && step / kEvery < kCredits)
                seen.emplace_back(std::exchange(markLog(), {}), roomSprites());
            if (step == kEvery * kCredits)
                runInRoom("<stop_credits/>");
            if (step == kEvery * kCredits + 1)
                afterStop = roomSprites();
        });
    }
    EXPECT_EQ(run(200), 0);
    ASSERT_NE(readyAt, 0) << "the room loads";

    // Newer clones of a template stand right after it, before older ones.
    const std::vector<std::pair<Names, Names>> expected = {
        {{"center"}, {"cs", "+Credits", "cn", "ss", "sn"}},
        {{}, {"cs", "+Credits", "cn", "ss", "sn"}},
        {{"left", "right"}, {"cs", "+Credits", "cn", "ss", "sn", "+Ann", "+Design"}},
        {{"left", "right"}, {"cs", "+Credits", "cn", "ss", "+Music", "sn", "+Bo", "+Ann", "+Design"}},
        {{"right"}, {"cs", "+Credits", "cn", "ss", "+Music", "sn", "+Cy", "+Bo", "+Ann", "+Design"}},
        {{"left"}, {"cs", "+Credits", "cn", "ss", "+Music", "sn", "+Dee", "+Cy", "+Bo", "+Ann", "+Design"}},
        {{"left", "right"},
         {"cs", "+Credits", "cn", "ss", "+Music", "sn", "+Fay|Gus", "+Eve", "+Dee", "+Cy", "+Bo", "+Ann", "+Design"}},
        {{"center"},
         {"cs", "+Credits", "cn", "+Last words", "ss", "+Music", "sn", "+Fay|Gus", "+Eve", "+Dee", "+Cy", "+Bo",
          "+Ann", "+Design"}},
        {{},
         {"cs", "+Credits", "cn", "+Last words", "ss", "+Music", "sn", "+Fay|Gus", "+Eve", "+Dee", "+Cy", "+Bo",
          "+Ann", "+Design"}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t credit = 0; credit < expected.size(); ++credit) {
        EXPECT_EQ(seen[credit].first, expected[credit].first) << "lists after next_credit " << credit + 1;
        EXPECT_EQ(seen[credit].second, expected[credit].second) << "sprites after next_credit " << credit + 1;
    }
    EXPECT_EQ(afterStop, (Names{"cs", "cn", "ss", "sn"})) << "the templates stay, hidden";
}

} // namespace
} // namespace kesto::test
