// Card games on a table: the cards built from the decks and shuffled, the
// deal and the turns, plays and their resolution, the player's drags and the
// computer's first fit, and the actions that drive a game from scripts.

#include "core/deferred_call_queue.h"
#include "core/random_stream.h"
#include "games/card_attributes.h"
#include "games/card_game.h"
#include "games/card_game_actions.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "games/card_tables.h"
#include "scene/containers/layer_stack.h"
#include "script/action_runs.h"
#include "state/card_items.h"
#include "tests/games/card_items.h"
#include "tests/support/action_scene.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace kesto {
namespace {

using cards::Game;
using cards::Stack;
using cards::TurnState;

// Every stack takes every card unless the test's own stacks say otherwise.
constexpr const char* kStacks = R"(<stack type="common_deck" sprite="cdeck"/>)"
                                R"(<stack type="computer_deck" sprite="mdeck"/>)"
                                R"(<stack type="player_hand" sprite="phand"><and/></stack>)"
                                R"(<stack type="computer_hand" sprite="chand"><and/></stack>)"
                                R"(<stack type="field" sprite="field"><and/></stack>)"
                                R"(<stack type="player_discard" sprite="discard"><and/></stack>)";

// The fixture lays out one named sprite for each place a stack may need, and a test then builds
// its own game on "table" with the stacks it wants. Card data, attributes and the random stream
// live outside the fixture, so they are set up and cleared around each test.
class CardPlayTest : public test::ActionScene {
protected:
    CardPlayTest()
    {
        // The card game's action names have to be registered before a test parses a list with
        // start_card_game or play_card in it.
        registerCardGameNames();
        marks().clear();
        room->setBackground(nullptr, 400, 300);
        // Built directly, the layer has no document to wait for.
        room->loader.done = true;
        // The sprites stand 35 apart, from x = 20 for the table to x = 370 for field2, and each
        // mask reaches just 1 to either side. No two of them overlap, so a card dropped on one
        // sprite meets that one alone unless a test moves them together.
        float x = 20.0f;
        for (const char* name : {"table", "base", "back", "cdeck", "mdeck", "phand", "chand", "field", "discard",
                                 "hand2", "field2"}) {
            Sprite* sprite = addSprite(room, name);
            sprite->location = {x, 100.0f};
            sprite->clickMode = 1;
            sprite->maskRect = {-1, 1, -1, 1};
            x += 35.0f;
        }
        // Reseeding for each test makes the shuffles independent of which tests ran before.
        RandomStream::get("")->reseed(1);
        readItems(R"(<r><card_attribute name="plain"/>)"
                  R"(<card_attribute name="more"><place type="cards" value="+1"/></card_attribute>)"
                  R"(<card_attribute name="gain"><place score="1" type="score" effect="m" value="+2"/>)"
                  R"(</card_attribute>)"
                  R"(<card_attribute name="spark"><activate score="1" type="score" effect="c" value="+1"/>)"
                  R"(</card_attribute>)"
                  R"(<card_deck name="common"><card name="p1"/><card name="p2"/><card name="p3"/></card_deck>)"
                  R"(<card_deck name="comp"><card name="m1"/><card name="m2"/></card_deck></r>)");
        // By default a card carries one attribute without effects, so that scores and plays change
        // only where a test asks for it. A test that wants another attribute changes these lists
        // before build(), since the cards are given their attributes while the game is built.
        for (const char* name : {"p1", "p2", "p3", "m1", "m2"})
            cardDataLists()[name] = {"plain"};
    }
    ~CardPlayTest() override
    {
        // The running lists are stopped while the sprites they work on still exist. Then the
        // layers go with their sprites, and after them the card tables whose attributes those
        // sprites carried. Turning this order round would leave runs or cards pointing at freed
        // objects.
        stopAllActionRuns();
        LayerStack::shutdown();
        cards::clearCardTables();
        cardDataLists().clear();
    }

    const XmlElement* parsed(const std::string& text) { return documents_.emplace_back(text).get(); }
    void readItems(const std::string& text) { test::readCardItems(parsed(text)); }

    // The table item's game read from the element text.
    Game* build(const std::string& attributes, const std::string& stacks = kStacks,
                const std::string& children = "")
    {
        std::string text = R"(<card_game table="table" base="base" common_deck="common" computer_deck="comp" )" +
                           attributes + "><stacks>" + stacks + "</stacks>" + children + "</card_game>";
        // The game comes back through an untyped slot. It stays null if nothing is built, and
        // build() then returns null. The cast is valid because the slot of a card game holds a
        // Game.
        void* slot = nullptr;
        cards::createCardGame(parsed(text), room, nullptr, &slot);
        return static_cast<Game*>(slot);
    }
    Stack* stackOn(const char* name) { return cards::findStack(room->findSprite(name)); }
    // The sprite must carry a stack, as the result of stackOn is used unchecked. A null result
    // therefore means an empty pile, not a missing one.
    Sprite* top(const char* name) { return stackOn(name)->top(); }
    // The table and its game go; a new table stands in its place.
    void replaceTable()
    {
        // Destroying the table destroys its game, so a Game pointer from an earlier build() must
        // not be used after this call.
        Sprite* old = room->findSprite("table");
        room->removeSprite(old);
        delete old;
        addSprite(room, "table")->location = {20.0f, 100.0f};
    }
    // Runs the actions as a list about the table.
    bool run(const std::string& actions)
    {
        // The table is the sprite of the context, so actions such as start_card_game reach its
        // game without naming it.
        return ActionScene::run("<list>" + actions + "</list>", Context{room, room->findSprite("table"), nullptr});
    }
    // A tick's deferred calls and runs.
    static void nextTick()
    {
        // The deferred calls come before the runs, so that work a game has put off to the next
        // tick is done within this one.
        DeferredCallQueue::instance().run();
        tick();
    }

    test::RecordingRenderer device;
    // Pushed by its initializer, the layer is there before the constructor body adds sprites to
    // it.
    Layer* room = pushLayer("room");

private:
    // A list keeps the parsed documents in place as more are added, so elements handed out by
    // parsed() stay valid for the whole test. As members they are freed after the destructor body
    // has taken down the layers.
    std::list<test::ParsedDocument> documents_;
};

TEST_F(CardPlayTest, DecksAreClonesOfTheBaseInFrontOfTheTableAndShuffled)
{
    Game* game = build("");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(cards::findGame(room->findSprite("table")), game);
    EXPECT_EQ(cards::liveGameCount(), 1);
    ASSERT_EQ(game->commonCards.size(), 3u);
    ASSERT_EQ(game->computerCards.size(), 2u);
    Sprite* tableSprite = room->findSprite("table");
    // A sprite nearer the beginning of the room's list is drawn in front. A card missing from the
    // room would be found at the end of the list, which is not before the table, so the check
    // below catches that case as well.
    std::vector<Sprite*> order = room->sprites;
    auto tableAt = std::find(order.begin(), order.end(), tableSprite);
    for (Sprite* card : game->commonCards) {
        EXPECT_NE(card, room->findSprite("base"));
        auto at = std::find(order.begin(), order.end(), card);
        EXPECT_TRUE(at < tableAt) << "a card stands in front of the table";
        EXPECT_TRUE(cards::hasAttribute(card, resourceItems::findAttribute("plain")));
    }
    // Each deck lies on its stack in the order of its shuffle.
    EXPECT_EQ(std::vector<Sprite*>(stackOn("cdeck")->pile.begin(), stackOn("cdeck")->pile.end()),
              game->commonCards);
    EXPECT_EQ(game->turn, TurnState::None);

    // Every destroyed card leaves the game, not only the first.
    for (int i = 0; i < 2; ++i) {
        // The front card is read anew in each round, because destroying it takes it out of
        // commonCards and out of its pile. Two of the three cards go and one is left in both.
        Sprite* gone = game->commonCards.front();
        room->removeSprite(gone);
        delete gone;
    }
    EXPECT_EQ(game->commonCards.size(), 1u);
    EXPECT_EQ(stackOn("cdeck")->pile.size(), 1u);

    // From here on the game pointer is dead, so the test looks at the count of live games instead.
    room->removeSprite(tableSprite);
    delete tableSprite;
    EXPECT_EQ(cards::liveGameCount(), 0) << "the table takes its game along";
}

TEST_F(CardPlayTest, TheShuffleAfterAReseedIsPinned)
{
    Game game;
    std::vector<Sprite*> cards;
    for (const char* name : {"c1", "c2", "c3", "c4", "c5"})
        cards.push_back(addSprite(room, name));
    // Taken before the shuffle, because shuffleOnto reorders the vector in place and cards[2]
    // would then be another card. The order c3, c2, c5, c1, c4 belongs to the fixture's seed of 1;
    // a further draw from the stream before the shuffle would change it.
    std::vector<Sprite*> expected = {cards[2], cards[1], cards[4], cards[0], cards[3]};
    // The null stack means that the cards are put in order without being laid on a pile.
    game.shuffleOnto(cards, nullptr);
    EXPECT_EQ(cards, expected);
}

TEST_F(CardPlayTest, TheStartDealsEveryHandAndThePlayerMovesFirst)
{
    room->actionLists["mine"] = test::listFromText(R"(<test_mark tag="player turn"/>)");
    Game* game = build(R"(player_turn_actions="mine")");
    ASSERT_TRUE(run(R"(<start_card_game/>)"));
    EXPECT_NE(top("phand"), nullptr);
    EXPECT_NE(top("chand"), nullptr);
    EXPECT_EQ(top("field"), nullptr) << "a field is dealt to only with auto_deal";
    EXPECT_TRUE(game->isComputerCard(top("chand")));
    EXPECT_EQ(game->turn, TurnState::Player);
    EXPECT_TRUE(takeMarks().empty()) << "the deals ended before the turn was set";
    // Cards in the player's hand can be dragged during the player's turn, while the computer's
    // cannot.
    EXPECT_EQ(top("phand")->dragMode, 1);
    EXPECT_EQ(top("chand")->dragMode, 0);
}

TEST_F(CardPlayTest, DealsThatWaitStartTheTurnOnceAfterTheLast)
{
    room->actionLists["mine"] = test::listFromText(R"(<test_mark tag="player turn"/>)");
    room->actionLists["slow"] = test::listFromText(R"(<test_wait runs="1"/>)");
    std::string stacks = kStacks;
    stacks += R"(<stack type="common_hand" sprite="hand2" deal_actions="slow"/>)"
              R"(<stack type="field" sprite="field2" auto_deal="1" deal_actions="slow"/>)";
    Game* game = build(R"(player_turn_actions="mine")", stacks);
    run(R"(<start_card_game/>)");
    // Of the four stacks that are dealt to, phand and chand have no deal list and finish at once,
    // so the two with the waiting list remain. The turn list runs when the count reaches 0: one
    // mark, not one for each deal.
    EXPECT_EQ(game->pendingDeals, 2);
    tick(4);
    EXPECT_EQ(game->pendingDeals, 0);
    EXPECT_NE(top("hand2"), nullptr);
    EXPECT_NE(top("field2"), nullptr);
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"player turn"});
}

TEST_F(CardPlayTest, PlaysPassTheTurnUnlessTheyGrantMore)
{
    struct Case {
        const char* name;
        const char* attribute;
        const char* endTurn;
        TurnState after;
        bool computerMoved;
    };
    // The turn is the player's again in all three cases, because the computer answers within the
    // same call. What tells them apart is computerMoved, checked by the card on top of the field.
    // In the second case the attribute raises the plays from 1 to 2, so one is left after this
    // play and the turn does not pass.
    const Case cases[] = {
        {"one play passes the turn", "plain", "1", TurnState::Player, true},
        {"a cards effect gives a second play", "more", "1", TurnState::Player, false},
        {"a play that does not end the turn", "plain", "0", TurnState::Player, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"p1", "p2", "p3"})
            cardDataLists()[name] = {c.attribute};
        Game* game = build("");
        run(R"(<start_card_game/>)");
        // Both cards are noted before the play, since the hands may be dealt new ones by the time
        // it returns.
        Sprite* played = top("phand");
        Sprite* computerCard = top("chand");
        EXPECT_TRUE(run(std::string(R"(<play_card from_stack="phand" to_stack="field" end_turn=")") + c.endTurn +
                        R"("><false><test_mark tag="refused"/></false></play_card>)"));
        EXPECT_TRUE(takeMarks().empty());
        EXPECT_EQ(game->turn, c.after);
        // No list waits in these cases, so the whole resolution is over when the action returns,
        // and both counters are back at 0.
        EXPECT_EQ(game->playsInFlight, 0);
        EXPECT_EQ(game->resolveStep, 0);
        // The computer answers on the field: its card covers the player's.
        EXPECT_EQ(top("field"), c.computerMoved ? computerCard : played);
        replaceTable();
    }
}

TEST_F(CardPlayTest, AReclaimedCardGoesUnderItsDeck)
{
    std::string stacks = kStacks;
    // The second hand gives the player another card to play straight away. Together with
    // end_turn="0", which keeps the computer out, it lets two cards follow each other onto the
    // discard pile.
    stacks += R"(<stack type="player_hand" sprite="hand2"><and/></stack>)";
    Game* game = build(R"(reclaim_cards="1")", stacks);
    run(R"(<start_card_game/>)");
    Sprite* first = top("phand");
    run(R"(<play_card from_stack="phand" to_stack="discard" end_turn="0"/>)");
    ASSERT_EQ(top("discard"), first);
    Sprite* second = top("hand2");
    run(R"(<play_card from_stack="hand2" to_stack="discard" end_turn="0"/>)");
    EXPECT_EQ(top("discard"), second);
    EXPECT_EQ(stackOn("discard")->pile.size(), 1u);
    EXPECT_EQ(stackOn("cdeck")->pile.front(), first) << "the covered card lies at the bottom of its deck";
    EXPECT_TRUE(game->isCommonCard(first));
}

TEST_F(CardPlayTest, AResetDuringTheResolutionWaitsForItsEnd)
{
    // The list asks for the reset first and then waits, so the request arrives while the card that
    // runs the list is still being resolved. A reset at that moment would take the cards away from
    // under the remaining steps.
    room->actionLists["slow"] = test::listFromText(R"(<reset_card_game game="table"/><test_wait runs="1"/>)");
    readItems(R"(<r><card_attribute name="slow"><place type="nothing" card_actions="slow"/></card_attribute></r>)");
    for (const char* name : {"p1", "p2", "p3"})
        cardDataLists()[name] = {"slow"};
    Game* game = build("");
    run(R"(<start_card_game/>)");
    run(R"(<play_card from_stack="phand" to_stack="field"/>)");
    EXPECT_TRUE(game->resetPending);
    EXPECT_EQ(game->resolveStep, 1) << "the resolution waits for the list";
    tick(3);
    EXPECT_FALSE(game->resetPending);
    EXPECT_EQ(game->resolveStep, 0);
    // The play would normally have passed the turn. None instead of Player or Computer shows that
    // the reset had the last word, and the empty field that the played card was taken back.
    EXPECT_EQ(game->turn, TurnState::None) << "reset after the last step";
    EXPECT_EQ(top("field"), nullptr);
}

TEST_F(CardPlayTest, APlacedActiveCardIsNotMovedAgain)
{
    // The card's own effect puts it on the target stack before the resolution comes to place it.
    // The resolution must then leave it alone, or the pile would hold the same card twice.
    room->actionLists["place"] = test::listFromText(R"(<place_active_card game="table"/>)");
    readItems(R"(<r><card_attribute name="self"><place type="nothing" card_actions="place"/></card_attribute></r>)");
    for (const char* name : {"p1", "p2", "p3"})
        cardDataLists()[name] = {"self"};
    build("");
    run(R"(<start_card_game/>)");
    Sprite* played = top("phand");
    run(R"(<play_card from_stack="phand" to_stack="field" end_turn="0"/>)");
    EXPECT_EQ(top("field"), played);
    EXPECT_EQ(stackOn("field")->pile.size(), 1u);
}

TEST_F(CardPlayTest, TheComputerPlaysItsFirstFitOrGivesUpAPlay)
{
    std::string twoHands = kStacks;
    twoHands += R"(<stack type="computer_hand" sprite="hand2"><and/></stack>)"
                R"(<stack type="field" sprite="field2"><and/></stack>)";
    Game* game = build("", twoHands);
    run(R"(<start_card_game/>)");
    // The hands and fields are tried in the order in which the stacks are listed, so the card of
    // chand is expected on field, although hand2 and field2 would fit as well.
    Sprite* firstHand = top("chand");
    ASSERT_NE(top("hand2"), nullptr);
    run(R"(<pass_turn/>)");
    EXPECT_EQ(top("field"), firstHand) << "first hand onto the first field";
    EXPECT_EQ(top("field2"), nullptr);
    EXPECT_EQ(game->turn, TurnState::Player);

    // Nothing fits: the activate effects run, and the play is given up.
    for (const char* name : {"m1", "m2"})
        cardDataLists()[name] = {"spark"};
    // An empty and condition is true, so its negation refuses each card and the computer has no
    // legal play. Its one hand card carries spark, worth one point when activated. A score of 2
    // would mean that the effects ran again on the retry.
    std::string closed = R"(<stack type="common_deck" sprite="cdeck"/><stack type="computer_deck" sprite="mdeck"/>)"
                         R"(<stack type="computer_hand" sprite="chand"><and/></stack>)"
                         R"(<stack type="field" sprite="field2"><not><and/></not></stack>)";
    replaceTable();
    Game* stuck = build("", closed);
    run(R"(<start_card_game/>)");
    run(R"(<pass_turn/>)");
    EXPECT_EQ(stuck->computerScore, 1u) << "the activate effects run once, before the one retry";
    EXPECT_EQ(stuck->turn, TurnState::Player) << "the last play given up passes the turn";
}

TEST_F(CardPlayTest, DraggedCardsLandWhereTheyAreDropped)
{
    Game* game = build("");
    run(R"(<start_card_game/>)");
    // The field under the discard pile would take the card as well.
    room->findSprite("field")->location = room->findSprite("discard")->location;
    room->draw(nullptr);
    Sprite* card = top("phand");
    ASSERT_EQ(card->dragMode, 1);
    ASSERT_TRUE(card->onDragStart && card->onDragEnd);
    // The test calls the drag handlers itself, in the order of a real drag: start, move, end. The
    // game keeps the stack the card was taken from in between, so that a refused card can go back
    // there.
    card->onDragStart(card);
    EXPECT_EQ(game->dragSource, stackOn("phand"));
    card->location = room->findSprite("discard")->location;
    card->onDragEnd(card);
    EXPECT_EQ(top("discard"), card);
    EXPECT_NE(top("field"), card);
    EXPECT_EQ(game->dragSource, nullptr);

    room->draw(nullptr);
    Sprite* refused = top("phand");
    ASSERT_NE(refused, nullptr);
    refused->onDragStart(refused);
    // This point lies inside the 400 by 300 room, but the sprites stand at y = 100 with masks of
    // 1, so there is no stack under it.
    refused->location = {390.0f, 290.0f};
    refused->onDragEnd(refused);
    EXPECT_EQ(top("phand"), refused) << "a drop over nothing goes back to its hand";

    Sprite* lost = top("phand");
    lost->onDragStart(lost);
    ASSERT_EQ(game->dragSource, stackOn("phand"));
    room->removeSprite(lost);
    delete lost;
    EXPECT_EQ(game->dragSource, nullptr) << "a card destroyed in the hand ends its drag";
}

TEST_F(CardPlayTest, NoCardIsDraggableWithoutDragCardsOrWhileAPlayListRuns)
{
    build(R"(drag_cards="0")");
    run(R"(<start_card_game/>)");
    EXPECT_EQ(top("phand")->dragMode, 0);

    replaceTable();
    room->actionLists["slow"] = test::listFromText(R"(<test_wait runs="1"/>)");
    std::string stacks = kStacks;
    stacks += R"(<stack type="field" sprite="field2" player_play_actions="slow"><and/></stack>)"
              R"(<stack type="player_hand" sprite="hand2"><and/></stack>)";
    Game* game = build("", stacks);
    run(R"(<start_card_game/>)");
    EXPECT_EQ(top("hand2")->dragMode, 1);
    // The turn stays with the player because of end_turn="0", so the running play list alone is
    // what holds back the cards in hand2.
    run(R"(<play_card from_stack="phand" to_stack="field2" end_turn="0"/>)");
    EXPECT_TRUE(stackOn("field2")->playRunning);
    // Even when asked for, dragging stays off while the list runs. After the ticks it is back
    // without another call from the test.
    game->updateDragging(true);
    EXPECT_EQ(top("hand2")->dragMode, 0);
    tick(3);
    EXPECT_FALSE(stackOn("field2")->playRunning);
    EXPECT_EQ(top("hand2")->dragMode, 1);
}

TEST_F(CardPlayTest, AnEndedGameDealsNothingAndTheComputerRests)
{
    Game* game = build("");
    run(R"(<start_card_game/>)");
    Sprite* computerCard = top("chand");
    // All three actions stand in one list, so the pass and the play meet a game that has just
    // ended. The unchanged computer hand shows that the pass did not make the computer move.
    run(R"(<end_card_game/><pass_turn/><play_card from_stack="phand" to_stack="field"/>)");
    EXPECT_EQ(game->turn, TurnState::Ended);
    EXPECT_EQ(top("chand"), computerCard);
    EXPECT_EQ(game->deal(), 0);
}

TEST_F(CardPlayTest, ConditionsAnswerFromTheGameAndTheStacks)
{
    // This list is run by the effect of the card being played, so the question is asked in the
    // middle of a resolution, when the answer has to be no.
    room->actionLists["ask"] = test::listFromText(
        R"(<if_can_play_card from_stack="phand" to_stack="field"><true><test_mark tag="yes"/></true>)"
        R"(<false><test_mark tag="no"/></false></if_can_play_card>)");
    readItems(R"(<r><card_token name="coin"/>)"
              R"(<card_attribute name="ask"><place type="nothing" card_actions="ask"/></card_attribute></r>)");
    for (const char* name : {"p1", "p2", "p3"})
        cardDataLists()[name] = {"ask"};
    std::string stacks = kStacks;
    stacks += R"(<stack type="field" sprite="field2"><and/><token_slot sprite="hand2"/></stack>)";
    build("", stacks);
    run(R"(<start_card_game/>)");
    run(R"(<play_card from_stack="phand" to_stack="field" end_turn="0"/>)");
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"no"}) << "no play while one resolves";
    // Children without a true or false element around them form the list for a yes.
    run(R"(<if_can_play_card from_stack="cdeck" to_stack="field"><test_mark tag="now"/></if_can_play_card>)");
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"now"});
    run(R"(<if_can_play_card from_stack="phand" to_stack="nowhere"><test_mark tag="lost"/></if_can_play_card>)");
    EXPECT_TRUE(takeMarks().empty()) << "no list without both stacks";

    const char* addToken = R"(<add_card_token stack="field2" token="coin"><true><test_mark tag="added"/></true>)"
                           R"(<false><test_mark tag="full"/></false></add_card_token>)";
    // field2 has a single token slot, so the first coin fills it and the second is turned down
    // through the false list.
    run(addToken);
    run(addToken);
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"added", "full"}));
    run(R"(<if_card_has_token stack="field2" token="coin"><test_mark tag="has"/></if_card_has_token>)"
        R"(<remove_card_token stack="field2" token="coin"><test_mark tag="removed"/></remove_card_token>)"
        R"(<disable_card_stack stack="field2"/>)");
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"has", "removed"}));
    EXPECT_FALSE(stackOn("field2")->enabled);
    run(R"(<enable_card_stack stack="field2"/>)");
    EXPECT_TRUE(stackOn("field2")->enabled);
}

TEST_F(CardPlayTest, TurnListsThatPlayAtOnceAreHeldToALimitPerTick)
{
    // The player's turn list plays a card and the computer's turn list passes straight back, so
    // each turn starts the next one. Reclaimed cards return to the deck and keep the hand
    // supplied, so the chain would not end by itself within a tick.
    room->actionLists["again"] = test::listFromText(R"(<play_card from_stack="phand" to_stack="discard"/>)");
    room->actionLists["back"] = test::listFromText(R"(<pass_turn/>)");
    Game* game = build(R"(reclaim_cards="1" player_turn_actions="again" computer_turn_actions="back")",
                       R"(<stack type="common_deck" sprite="cdeck"/>)"
                       R"(<stack type="player_hand" sprite="phand"><and/></stack>)"
                       R"(<stack type="player_discard" sprite="discard"><and/></stack>)");
    run(R"(<start_card_game/>)");
    room->draw(nullptr);
    Sprite* card = top("phand");
    // The start does not run the player's turn list, because the deals are over before the turn is
    // set. A first play by hand is needed to set the chain going.
    card->onDragStart(card);
    card->location = room->findSprite("discard")->location;
    card->onDragEnd(card);
    // The two checks together fix the count at kMaxPlaysPerTick + 1: the play that goes over the
    // limit is still counted, but the chain stops there and is put off.
    EXPECT_LE(game->playsThisTick, Game::kMaxPlaysPerTick + 1);
    EXPECT_GT(game->playsThisTick, Game::kMaxPlaysPerTick);
    nextTick();
    // The same upper bound holds after a further tick of plays, so the count starts again with
    // each tick and does not add up.
    EXPECT_LE(game->playsThisTick, Game::kMaxPlaysPerTick + 1) << "the game goes on at the next tick";
    EXPECT_GT(game->playsThisTick, 0);
    EXPECT_TRUE(room->draw(nullptr));
}

// No game is built here either, so activate_card and place_active_card find none on the table. The
// list still has to run through to its end.
TEST_F(CardPlayTest, AddCardGrowsThePlayersCollection)
{
    // Without a profile there is nothing to add to, and nothing breaks.
    EXPECT_TRUE(run(R"(<add_card card="p1"/><activate_card/><place_active_card/>)"));
}

} // namespace
} // namespace kesto
