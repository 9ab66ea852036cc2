// A card match end to end: the real program on the null host with data built
// by kesto-pack. A shop screen adds three cards to the player's collection;
// the card screen reseeds, resets and starts its game. Three scripted plays
// of the player meet the computer's first fits until a game trigger for a
// lead of ten ends the game and sets a flag. The outcome is recorded here.

#include "games/card_attributes.h"
#include "games/card_game.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

// Each card carries an attribute of its own name first, which tells it apart.
const char* const kGameData =
    "<gamedata>"
    "<card_attribute name=\"p1\"/><card_attribute name=\"p2\"/><card_attribute name=\"p3\"/>"
    "<card_attribute name=\"m1\"/><card_attribute name=\"m2\"/><card_attribute name=\"m3\"/>"
    "<card_attribute name=\"gain\"><place score=\"1\" type=\"score\" effect=\"m\" value=\"+3\"/></card_attribute>"
    "<card_attribute name=\"step\"><place score=\"1\" type=\"score\" effect=\"m\" value=\"+1\"/></card_attribute>"
    "<card_attribute name=\"again\"><place type=\"cards\" value=\"+1\"/></card_attribute>"
    "<card_attribute name=\"double\"><place score=\"1\" type=\"modify\" effect=\"m\" value=\"*2\"/>"
    "</card_attribute>"
    "<card_data name=\"p1\"><c name=\"p1\"/><c name=\"gain\"/></card_data>"
    "<card_data name=\"p2\"><c name=\"p2\"/><c name=\"again\"/><c name=\"gain\"/></card_data>"
    "<card_data name=\"p3\"><c name=\"p3\"/><c name=\"double\"/><c name=\"gain\"/></card_data>"
    "<card_data name=\"m1\"><c name=\"m1\"/><c name=\"step\"/></card_data>"
    "<card_data name=\"m2\"><c name=\"m2\"/><c name=\"double\"/><c name=\"step\"/></card_data>"
    "<card_data name=\"m3\"><c name=\"m3\"/><c name=\"step\"/></card_data>"
    "<card_deck name=\"common\"><c name=\"m3\"/></card_deck>"
    "<card_deck name=\"computer\"><c name=\"m1\"/><c name=\"m2\"/><c name=\"m3\"/></card_deck>"
    "<start_actions><new_profile first_available=\"1\"/><set_screen screen=\"shop\"/></start_actions>"
    "</gamedata>";

// The three cards go into the collection before set_screen leads to the card screen, because the
// player_deck stack there is filled from what the player owns. The profile they are added to comes
// from the start actions of the game data, which run before the shop is shown.
const char* const kShopLayer = "<layer><start_actions><add_card card=\"p1\"/><add_card card=\"p2\"/>"
                               "<add_card card=\"p3\"/><set_screen screen=\"cards\"/></start_actions></layer>";

// The names tie these sprites to kCardLayer: table holds the game, base is the card the decks are
// cloned from, and the others each carry one stack. A name changed here has to change there and in
// the test's moves and pile names too.
const char* const kCardSprites =
    "<layer version=\"2\"><test_picture name=\"table\" right=\"1\" bottom=\"1\"/>"
    "<test_picture name=\"base\" right=\"39\" bottom=\"59\"/>"
    "<test_picture name=\"cdeck\" x=\"20\" y=\"20\" right=\"39\" bottom=\"59\"/>"
    "<test_picture name=\"mdeck\" x=\"100\" y=\"20\" right=\"39\" bottom=\"59\"/>"
    "<test_picture name=\"pdeck\" x=\"180\" y=\"20\" right=\"39\" bottom=\"59\"/>"
    "<test_picture name=\"phand\" x=\"20\" y=\"300\" right=\"39\" bottom=\"59\"/>"
    "<test_picture name=\"phand2\" x=\"100\" y=\"300\" right=\"39\" bottom=\"59\"/>"
    "<test_picture name=\"chand\" x=\"300\" y=\"20\" right=\"39\" bottom=\"59\"/>"
    "<test_picture name=\"field\" x=\"300\" y=\"200\" right=\"39\" bottom=\"59\"/>"
    "</layer>";

// The order of the start actions matters. The reseed comes before the reset so that the shuffle is
// the same in each run, and the "ready" mark comes last so that the test counts its steps from a
// game that has been dealt. An empty and condition is true, so the hands and the field take
// whatever card is offered. Each computer play is counted in an attribute of the table and marked
// in the log.
const char* const kCardLayer =
    "<layer><card_game table=\"table\" base=\"base\" common_deck=\"common\" computer_deck=\"computer\">"
    "<stacks><stack type=\"common_deck\" sprite=\"cdeck\"/><stack type=\"computer_deck\" sprite=\"mdeck\"/>"
    "<stack type=\"player_deck\" sprite=\"pdeck\"/>"
    "<stack type=\"player_hand\" sprite=\"phand\"><and/></stack>"
    "<stack type=\"player_hand\" sprite=\"phand2\"><and/></stack>"
    "<stack type=\"computer_hand\" sprite=\"chand\"><and/></stack>"
    "<stack type=\"field\" sprite=\"field\"><and/><computer_play_actions>"
    "<set_attribute sprite=\"table\" attribute=\"computer_plays\" value=\"+1\"/>"
    "<test_mark tag=\"computer played\"/></computer_play_actions></stack></stacks>"
    "<triggers><trigger type=\"player\" value=\"+10\"><trip type=\"end\"/>"
    "<trip_actions><set_flag flag=\"won\"/></trip_actions></trigger></triggers></card_game>"
    "<start_actions><reseed seed=\"1\"/><reset_card_game game=\"table\"/><start_card_game game=\"table\"/>"
    "<test_mark tag=\"ready\"/></start_actions></layer>";

// The cards of a pile from the bottom, each by its first attribute.
std::string pileOf(SpriteContainer* room, const char* stackName)
{
    // An existing but empty pile gives just the name and colon, as in "pdeck:", while a sprite
    // without a stack gives "pdeck: none", so the two can be told apart in the expected text.
    std::string text = std::string(stackName) + ":";
    cards::Stack* stack = cards::findStack(room->findSprite(stackName));
    if (!stack)
        return text + " none";
    for (Sprite* card : stack->pile) {
        // Records that are no attributes are skipped until the first one that is. For the card p2,
        // with p2, again and gain in that order, this gives "p2". A card without attributes shows
        // as "?".
        resourceItems::CardAttribute* first = nullptr;
        for (const AttachedObject* record : card->attached)
            if ((first = cards::attributeOf(record)))
                break;
        text += " " + (first ? first->name : std::string("?"));
    }
    return text;
}

class CardMatchProgramTest : public ProgramFixture {
protected:
    CardMatchProgramTest()
    {
        // The action and picture kinds made for tests have to be known before the program reads
        // the archive, since its layers use test_mark and test_picture.
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }
};

TEST_F(CardMatchProgramTest, ThreePlaysAgainstTheFirstFitEndTheGame)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg",
                             {{"kesto_win/gamedata.kls", kGameData},
                              {"kesto_win/shop/shop.kls", kShopLayer},
                              {"kesto_win/cards/cards.kel", kCardSprites},
                              {"kesto_win/cards/cards.kls", kCardLayer}}));
    // With the fixed seed phand2 holds p3 and phand holds p2. Once p3 is played, p1, the last card
    // of the deck, is dealt to phand2, which is why that hand is named twice. Another seed or
    // shuffle would need other moves.
    const char* const moves[] = {"phand2", "phand", "phand2"};
    int readyAt = 0;
    std::vector<std::string> marks;
    std::vector<std::string> piles;
    int turn = -1;
    std::uint32_t playerScore = 0;
    std::uint32_t computerScore = 0;
    float computerPlays = 0.0f;
    for (int frame = 1; frame < 120; ++frame) {
        // The callbacks run later, inside run(120), so the loop's frame is captured by value; by
        // then the loop variable is gone. The results are captured by reference and outlive the
        // run.
        at(frame, [&, frame] {
            // The layer and its game are looked up anew in each frame, because the card screen
            // does not exist until the shop has switched to it.
            SpriteContainer* room = LayerStack::findByName("cards");
            cards::Game* game = room ? cards::findGame(room->findSprite("table")) : nullptr;
            // This happens once, in the first frame that finds the mark. Clearing the log here
            // keeps "ready" out of the marks compared at the end.
            if (readyAt == 0 && game && !markLog().empty() && markLog().back() == "ready") {
                readyAt = frame;
                markLog().clear();
            }
            if (readyAt == 0 || !game)
                return;
            int step = frame - readyAt;
            // One play per frame in the three frames after the game is ready. A refused play
            // leaves the mark "refused", which would break the comparison of the marks.
            if (step >= 1 && step <= 3) {
                std::string play = std::string("<play_card from_stack=\"") + moves[step - 1] +
                                   "\" to_stack=\"field\"><false><test_mark tag=\"refused\"/></false></play_card>";
                runActionList(Context{room}, nullptr, nullptr, listFromText(play), nullptr);
            } else if (step == 5) {
                runActionList(Context{room}, nullptr, nullptr,
                              listFromText("<if_flag flag=\"won\"><test_mark tag=\"won\"/></if_flag>"), nullptr);
            } else if (step == 6) {
                marks = markLog();
                turn = static_cast<int>(game->turn);
                playerScore = game->playerScore;
                computerScore = game->computerScore;
                computerPlays = room->findSprite("table")->attribute("computer_plays");
                for (const char* name : {"cdeck", "mdeck", "pdeck", "phand", "phand2", "chand", "field"})
                    piles.push_back(pileOf(room, name));
            }
        });
    }
    EXPECT_EQ(run(120), 0);

    EXPECT_EQ(turn, static_cast<int>(cards::TurnState::Ended));
    // p3 doubles its own gain (6); the computer answers with m1 (1); p2
    // gains 3 and a second play, in which p1 brings the lead to 11.
    EXPECT_EQ(playerScore, 12u);
    // The doubling counts for p3's play alone: 3 * 2 = 6, then 3 for p2 and 3 for p1 make 12.
    // After p2 the lead is 9 - 1 = 8, short of the trigger's ten; p1 raises it to 11.
    EXPECT_EQ(computerScore, 1u);
    EXPECT_EQ(computerPlays, 1.0f);
    EXPECT_EQ(marks, (std::vector<std::string>{"computer played", "won"}));
    // The computer's hand was refilled with m3 after m1 was played, so m2 stays in its deck. The
    // m3 in cdeck is another card, built from the common deck.
    EXPECT_EQ(piles, (std::vector<std::string>{"cdeck: m3", "mdeck: m2", "pdeck:", "phand:", "phand2:", "chand: m3",
                                               "field: p3 m1 p2 p1"}));
}

} // namespace
} // namespace kesto::test
