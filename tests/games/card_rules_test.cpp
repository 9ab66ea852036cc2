// The rules of the card game as data: effects on scores, stack values,
// modifiers, plays, attributes and the turn; triggers that fire once when a
// side is far enough ahead; condition trees on cards, stacks, tokens, turns
// and values; and whether a stack takes a card.

#include "games/card_attributes.h"
#include "games/card_effects.h"
#include "games/card_game.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "games/card_tables.h"
#include "games/card_triggers.h"
#include "scene/containers/layer_stack.h"
#include "script/action_runs.h"
#include "tests/support/action_scene.h"
#include "tests/games/card_items.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using cards::Game;
using cards::Stack;
using cards::TurnState;

// The game here is a plain member without table, decks or turns. The tests call effects, triggers,
// conditions and stacks directly and set scores, plays and the turn by hand, so that each rule is
// seen by itself.
class CardRulesTest : public test::ActionScene {
protected:
    CardRulesTest()
    {
        game.container = room;
        // The list a card is in decides whose card it is. Words such as "mine" or "opponent" in
        // effects, and conditions such as computer_card, are answered from these three lists.
        game.commonCards = {common};
        game.computerCards = {computerCard};
        game.playerCards = {playerCard};
    }
    ~CardRulesTest() override
    {
        // The stacks are destroyed first, while the sprites they stand on are still there.
        stacks_.clear();
        stopAllActionRuns();
        // The records outlive the sprites that carry them, as at shutdown.
        LayerStack::shutdown();
        cards::clearCardTables();
    }

    const XmlElement* parsed(const std::string& text) { return documents_.emplace_back(text).get(); }
    // Effects, conditions and triggers come back as bare pointers that the tests do not delete.
    // They must not be used after the destructor has cleared the card tables.
    cards::CardEffect* effect(const std::string& text) { return cards::getEffect(parsed(text)); }
    cards::CardCondition* condition(const std::string& text) { return cards::readCondition(parsed(text)); }
    Stack* stack(const std::string& text, Game* owner)
    {
        // Each stack has its own allocation, so pointers handed out earlier stay valid when the
        // vector grows. The owner is a parameter because one test needs a stack that belongs to
        // another game.
        stacks_.push_back(std::make_unique<Stack>(parsed(text), Context{room, nullptr, nullptr}, owner));
        return stacks_.back().get();
    }
    void readItems(const std::string& text)
    {
        test::readCardItems(parsed(text));
    }

public:
    // Public for the member pointers of the case tables.
    Layer* room = pushLayer("room");
    // These initializers use room, so the layer has to stay declared above them.
    Sprite* common = addSprite(room, "common");
    Sprite* computerCard = addSprite(room, "computer");
    Sprite* playerCard = addSprite(room, "player");
    Sprite* pile = addSprite(room, "pile");
    Game game;

private:
    std::list<test::ParsedDocument> documents_;
    std::vector<std::unique_ptr<Stack>> stacks_;
};

TEST_F(CardRulesTest, EffectsChangeScoresValuesModifiersPlaysAndTheTurn)
{
    struct Case {
        const char* name;
        const char* effect;
        // A pointer to member lets the constant table name a card that belongs to the running
        // fixture; this->*c.card turns it into the sprite.
        Sprite* CardRulesTest::*card;
        // Before: computer, player, plays left; after: the same.
        std::uint32_t computer, player;
        int plays;
        std::uint32_t computerAfter, playerAfter;
        int playsAfter;
        // Modifiers of the play added to the player's list before.
        const char* playerModifier = nullptr;
    };
    // A modifier works on the change and not on the score: 1 + 5 * 2 = 11, and 25 - 5 * 2 = 15,
    // while 7 - 10 stops at 0. A transfer gives the full value even if the other side has less:
    // with 3 and 1, +4 makes 0 and 5. A common card has no owner, so transfer, match and "mine" do
    // nothing for it. Plays do not fall below 1. The type is compared exactly, so "Score" is
    // unknown and changes nothing.
    const Case cases[] = {
        {"owner on a computer card", R"(<e score="1" type="score" effect="m" value="+5"/>)",
         &CardRulesTest::computerCard, 1, 2, 1, 6, 2, 1},
        {"owner on a common card", R"(<e score="1" type="score" effect="Mine" value="+5"/>)",
         &CardRulesTest::common, 1, 2, 1, 1, 2, 1},
        {"opponent of a computer card", R"(<e score="1" type="score" effect="o" value="+5"/>)",
         &CardRulesTest::computerCard, 1, 2, 1, 1, 7, 1},
        {"both sides", R"(<e score="1" type="score" value="*3"/>)", &CardRulesTest::common, 1, 2, 1, 3, 6, 1},
        {"doubled gain", R"(<e score="1" type="score" effect="p" value="+5"/>)", &CardRulesTest::common, 0, 1, 1,
         0, 11, 1, "*2"},
        {"doubled loss stops at 0", R"(<e score="1" type="score" effect="P" value="-5"/>)",
         &CardRulesTest::common, 0, 7, 1, 0, 0, 1, "*2"},
        {"doubled loss", R"(<e score="1" type="score" effect="p" value="-5"/>)", &CardRulesTest::common, 0, 25,
         1, 0, 15, 1, "*2"},
        {"transfer gained by the player", R"(<e score="1" type="transfer" effect="p" value="+4"/>)",
         &CardRulesTest::playerCard, 3, 1, 1, 0, 5, 1},
        {"transfer lost by the player", R"(<e score="1" type="transfer" effect="p" value="-2"/>)",
         &CardRulesTest::playerCard, 1, 5, 1, 3, 3, 1},
        {"transfer toward the computer", R"(<e score="1" type="transfer" effect="b" value="+2"/>)",
         &CardRulesTest::playerCard, 1, 5, 1, 3, 3, 1},
        {"transfer of a common card", R"(<e score="1" type="transfer" effect="p" value="+4"/>)",
         &CardRulesTest::common, 3, 1, 1, 3, 1, 1},
        {"fewer plays stop at 1", R"(<e type="cards" value="-3"/>)", &CardRulesTest::common, 0, 0, 1, 0, 0, 1},
        {"more plays", R"(<e type="cards" value="+2"/>)", &CardRulesTest::common, 0, 0, 1, 0, 0, 3},
        {"match toward the computer", R"(<e score="1" type="match" effect="b"/>)", &CardRulesTest::playerCard, 1,
         9, 1, 9, 9, 1},
        {"match toward the owner", R"(<e score="1" type="match" effect="m"/>)", &CardRulesTest::playerCard, 1, 9,
         1, 1, 1, 1},
        {"match of a common card", R"(<e score="1" type="match" effect="b"/>)", &CardRulesTest::common, 1, 9, 1,
         1, 9, 1},
        {"swap ignores the side", R"(<e score="1" type="swap" effect="p"/>)", &CardRulesTest::common, 1, 9, 1, 9,
         1, 1},
        {"side is not read for swap-like words", R"(<e score="1" type="nothing" effect="p" value="+1"/>)",
         &CardRulesTest::common, 1, 9, 1, 1, 9, 1},
        {"unknown type", R"(<e score="1" type="Score" value="+1"/>)", &CardRulesTest::common, 1, 9, 1, 1, 9, 1},
        {"false condition", R"(<e score="1" type="score" value="+1"><player_card/></e>)", &CardRulesTest::common, 1,
         9, 1, 1, 9, 1},
        {"true condition", R"(<e score="1" type="score" value="+1"><common_card/></e>)", &CardRulesTest::common, 1,
         9, 1, 2, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game is shared by the cases, so each one sets the scores and plays itself and drops
        // the modifier left by the case before.
        game.computerScore = c.computer;
        game.playerScore = c.player;
        game.playsLeft = c.plays;
        game.playerModifiers.clear();
        // The modifier is added through a modify effect, the way a card would do it, and before
        // the effect whose result it changes.
        if (c.playerModifier)
            effect(std::string(R"(<e score="1" type="modify" effect="p" value=")") + c.playerModifier + "\"/>")
                ->execute(&game, nullptr, this->*c.card, nullptr);
        effect(c.effect)->execute(&game, nullptr, this->*c.card, nullptr);
        EXPECT_EQ(game.computerScore, c.computerAfter);
        EXPECT_EQ(game.playerScore, c.playerAfter);
        EXPECT_EQ(game.playsLeft, c.playsAfter);
    }
}

TEST_F(CardRulesTest, EffectsOnStacksAttributesAndTheTurn)
{
    Stack* field = stack(R"(<stack sprite="pile"/>)", &game);
    // Without score="1" the effect is aimed at the values of the stack it is given, not at the
    // game's scores.
    cards::CardEffect* raise = effect(R"(<e type="score" effect="c" value="+4"/>)");
    raise->execute(&game, nullptr, common, field);
    EXPECT_EQ(field->computerValue, 4u);
    EXPECT_EQ(game.computerScore, 0u) << "without score the stack's values change";
    raise->execute(&game, nullptr, common, nullptr);
    EXPECT_EQ(field->computerValue, 4u) << "without a stack there is nothing to change";
    // Modifiers follow the same rule as values: this one joins the stack's list, and the game's
    // stays empty.
    effect(R"(<e type="modify" effect="c" value="*2"/>)")->execute(&game, nullptr, common, field);
    ASSERT_EQ(field->computerModifiers.size(), 1u);
    EXPECT_TRUE(game.computerModifiers.empty());

    readItems(R"(<r><card_attribute name="fire"/><card_attribute name="ice"/></r>)");
    resourceItems::CardAttribute* fire = resourceItems::findAttribute("fire");
    cards::attachAttribute(common, fire);
    // The attribute was attached last, so its record is at the back. The replace effect needs this
    // record to know which attribute of the card to change, and it changes the record in place:
    // the same pointer reads fire before and ice after.
    AttachedObject* record = common->attached.back();
    cards::CardEffect* replace = effect(R"(<e type="replace" value="ice"/>)");
    replace->execute(&game, nullptr, common, field);
    EXPECT_EQ(cards::attributeOf(record), fire) << "without an attachment nothing is replaced";
    effect(R"(<e type="replace" value="none"/>)")->execute(&game, record, common, field);
    EXPECT_EQ(cards::attributeOf(record), fire) << "an unknown name replaces nothing";
    replace->execute(&game, record, common, field);
    EXPECT_EQ(cards::attributeOf(record), resourceItems::findAttribute("ice"));

    // The end effect touches the turn alone, so it works without card and stack. Triggers rely on
    // this.
    effect(R"(<e type="end"/>)")->execute(&game, nullptr, nullptr, nullptr);
    EXPECT_EQ(game.turn, TurnState::Ended);
}

TEST_F(CardRulesTest, EffectsRunTheirCardAndStackLists)
{
    // The word (sprite) in a tag is replaced by the name of the sprite the list runs about, which
    // shows that one list got the card and the other the stack. The raw string needs the ~
    // delimiter, because the text itself contains a closing parenthesis followed by a quote.
    room->actionLists["on_card"] = test::listFromText(R"~(<test_mark tag="card (sprite)"/>)~");
    room->actionLists["on_stack"] = test::listFromText(R"~(<test_mark tag="stack (sprite)"/><test_wait runs="1"/>)~");
    Stack* field = stack(R"(<stack sprite="pile"/>)", &game);
    effect(R"(<e card_actions="on_card" stack_actions="on_stack"/>)")->execute(&game, nullptr, common, field);
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"card common", "stack pile"}));
    // The card's list is done at once; the stack's list waits, and it is the one still counted.
    EXPECT_EQ(game.pendingRuns, 1) << "a list that waits holds the resolution";
    tick(3);
    EXPECT_EQ(game.pendingRuns, 0);
}

TEST_F(CardRulesTest, ModifiersApplyToTheSignedDelta)
{
    IntValueModifier doubling;
    doubling.parse("*2");
    IntValueModifier less;
    less.parse("-1");
    // The first argument is the new value and the last one the old. The change from 5 to 8 is 3,
    // doubled 6, and 5 + 6 = 11.
    EXPECT_EQ(cards::applyModifiers(8, {doubling}, 5), 11u);
    // The change is -3, doubled -6. That would lead to -1, and the result stops at 0 since the
    // values are unsigned.
    EXPECT_EQ(cards::applyModifiers(2, {doubling}, 5), 0u);
    // The change of 4 becomes 8 and then 7, which gives 12. In the other order it would be (4 - 1)
    // * 2 = 6 and the result 11.
    EXPECT_EQ(cards::applyModifiers(9, {doubling, less}, 5), 12u) << "in the order they were added";
    // The doubled change is 2000000000, and the sum of 5000000000 does not fit into 32 bits, so it
    // is held at the largest value.
    EXPECT_EQ(cards::applyModifiers(4000000000u, {doubling}, 3000000000u), 0xFFFFFFFFu) << "no wrap at the top";
}

TEST_F(CardRulesTest, TriggersFireOnceWhenTheirSideIsAhead)
{
    struct Case {
        const char* trigger;
        std::uint32_t computer, player;
        bool fires;
    };
    // A side fires its trigger when its score is at least the value applied to the other side's
    // score. With +3 and a computer score of 4 the player needs 7. A value without a sign is the
    // threshold itself, so 20 asks for 20 whatever the other side has. Without a value a tie is
    // enough. The word "player" is compared exactly; "Player" and a missing type both stand for
    // the computer.
    const Case cases[] = {
        {R"(<trigger type="player" value="+3"/>)", 4, 7, true},
        {R"(<trigger type="player" value="+3"/>)", 4, 6, false},
        {R"(<trigger type="computer" value="+3"/>)", 7, 4, true},
        {R"(<trigger type="Player" value="+3"/>)", 7, 4, true},
        {R"(<trigger value="20"/>)", 20, 30, true},
        {R"(<trigger value="20"/>)", 19, 30, false},
        {R"(<trigger type="player"/>)", 5, 5, true},
        {R"(<trigger type="player"/>)", 5, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        cards::Trigger* trigger = cards::getTrigger(parsed(c.trigger), Context{room});
        EXPECT_EQ(trigger->fire(c.computer, c.player, &game, nullptr, nullptr, Context{room}), c.fires);
    }

    cards::Trigger* ends = cards::getTrigger(
        parsed(R"(<trigger name="win" type="player" value="+1"><trip type="end"/>)"
               R"~(<trip_actions><test_mark tag="won (sprite)"/></trip_actions></trigger>)~"),
        Context{room});
    // The second element has a name already registered, so the first trigger comes back and the
    // new element's missing type and value do not matter.
    EXPECT_EQ(cards::getTrigger(parsed(R"(<trigger name="win"/>)"), Context{room}), ends);
    EXPECT_NE(cards::getTrigger(parsed(R"(<other name="win"/>)"), Context{room}), ends)
        << "only a trigger element stands for a registered one";
    cards::Trigger* never = cards::getTrigger(parsed(R"(<trigger value="100"/>)"), Context{room});
    cards::Trigger* tie = cards::getTrigger(parsed(R"(<trigger/>)"), Context{room});
    cards::Trigger* far = cards::getTrigger(parsed(R"(<trigger type="player" value="50"/>)"), Context{room});
    // The order mixes triggers that fire with ones that do not, so that a removal from the end and
    // one from the middle are both tested.
    std::vector<cards::Trigger*> active = {never, ends, far, tie};
    // At 2 to 2 the computer reaches neither 100 for never, nor does the player reach 3 for ends
    // or 52 for far. The tie trigger asks the computer for no more than the player's 2, so it
    // fires and leaves the list.
    cards::evaluateTriggers(active, 2, 2, &game, nullptr, nullptr, Context{room, pile, nullptr});
    EXPECT_EQ(active, (std::vector<cards::Trigger*>{never, ends, far})) << "a tie fires the empty value";
    EXPECT_EQ(game.turn, TurnState::None);
    // Now the player's 4 reaches 3 + 1 for ends, while far would need 53.
    cards::evaluateTriggers(active, 3, 4, &game, nullptr, nullptr, Context{room, pile, nullptr});
    EXPECT_EQ(active, (std::vector<cards::Trigger*>{never, far})) << "the others keep their order";
    EXPECT_EQ(game.turn, TurnState::Ended) << "the trip effect runs without a card or stack";
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"won pile"}));
    cards::evaluateTriggers(active, 3, 4, &game, nullptr, nullptr, Context{room, pile, nullptr});
    EXPECT_TRUE(takeMarks().empty()) << "a fired trigger stays off the list until it is re-armed";
}

TEST_F(CardRulesTest, ConditionsTestCardsStacksTokensTurnsAndValues)
{
    // The condition named loop refers to itself. Evaluating it has to come to an end, and the
    // table below expects false.
    readItems(R"(<r><card_attribute name="fire"/><card_token name="coin"/>)"
              R"(<card_condition name="loop"><and><condition name="loop"/></and></card_condition></r>)");
    cards::attachAttribute(computerCard, resourceItems::findAttribute("fire"));
    Sprite* otherPile = addSprite(room, "other_pile");
    Sprite* coinSlot = addSprite(room, "coin_slot");
    Stack* field = stack(R"(<stack sprite="pile"><token_slot sprite="coin_slot"/></stack>)", &game);
    Game otherGame;
    Stack* foreign = stack(R"(<stack sprite="other_pile"/>)", &otherGame);
    // A high value on a stack of another game: if conditions looked beyond their own game, the
    // case with other_pile would come out true.
    foreign->computerValue = 50;
    Sprite* emptyPile = addSprite(room, "empty_pile");
    Stack* empty = stack(R"(<stack sprite="empty_pile"/>)", &game);
    empty->computerValue = 9;
    field->placeOnTop(computerCard);
    field->computerValue = 7;
    field->playerValue = 2;
    // This takes the one slot of the field, coin_slot, and is what the token cases look for.
    field->addToken("coin");
    // The game's score is 0 while the field's value is 7, so a computer_score condition that
    // passes at 7 must have read the stack.
    game.computerScore = 0;
    game.turn = TurnState::Computer;
    (void)otherPile;
    (void)coinSlot;
    (void)emptyPile;

    struct Case {
        const char* condition;
        Sprite* CardRulesTest::*card;
        bool expected;
    };
    // An empty and is true, an empty or is false, and a not without children is true, as is an
    // unknown element. Score conditions mean "at least": a field value of 7 passes 7 and fails 8.
    // A stack name that is not found falls back to the stack being tested, so "nowhere" passes
    // with the field's 7. In the nested case the turn is the computer's, and the inner or passes
    // through the card's fire although player is false.
    const Case cases[] = {
        {"<and/>", &CardRulesTest::common, true},
        {"<or/>", &CardRulesTest::common, false},
        {"<not/>", &CardRulesTest::common, true},
        {"<not><or/></not>", &CardRulesTest::common, true},
        {"<anything/>", &CardRulesTest::common, true},
        {"<and><computer/><or><player/><card value=\"fire\"/></or></and>", &CardRulesTest::computerCard, true},
        {"<card value=\"fire\"/>", &CardRulesTest::common, false},
        {"<stack value=\"fire\"/>", &CardRulesTest::common, true},
        {"<empty/>", &CardRulesTest::common, false},
        {"<empty stack=\"empty_pile\"/>", &CardRulesTest::common, true},
        {"<computer_card/>", &CardRulesTest::computerCard, true},
        {"<player_card/>", &CardRulesTest::playerCard, true},
        {"<common_card/>", &CardRulesTest::playerCard, false},
        {"<player/>", &CardRulesTest::common, false},
        {"<token value=\"coin\"/>", &CardRulesTest::common, true},
        {"<token value=\"gem\"/>", &CardRulesTest::common, false},
        {"<sprite value=\"coin_slot\"/>", &CardRulesTest::common, true},
        {"<sprite value=\"nowhere\"/>", &CardRulesTest::common, false},
        {"<computer_score value=\"7\"/>", &CardRulesTest::common, true},
        {"<computer_score value=\"8\"/>", &CardRulesTest::common, false},
        {"<player_score value=\"2\"/>", &CardRulesTest::common, true},
        {"<computer_score stack=\"empty_pile\" value=\"8\"/>", &CardRulesTest::common, true},
        {"<computer_score stack=\"other_pile\" value=\"8\"/>", &CardRulesTest::common, false},
        {"<computer_score stack=\"nowhere\" value=\"7\"/>", &CardRulesTest::common, true},
        {"<playing/>", &CardRulesTest::common, true},
        {"<playing/>", &CardRulesTest::computerCard, false},
        {"<condition name=\"loop\"/>", &CardRulesTest::common, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        cards::CardCondition* node = condition(c.condition);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->evaluate(&game, this->*c.card, field), c.expected);
    }
    // An unknown name gives no condition at all, so callers have to expect null.
    EXPECT_EQ(condition("<condition name=\"none\"/>"), nullptr);
    std::string deep;
    for (int level = 0; level < 5000; ++level)
        deep += "<or>";
    for (int level = 0; level < 5000; ++level)
        deep += "</or>";
    EXPECT_FALSE(condition(deep)->evaluate(&game, common, field)) << "read to a bounded depth, without recursing";

    // The trip effects of a game's triggers test without card or stack.
    for (const char* needsOne : {"<card value=\"fire\"/>", "<stack value=\"fire\"/>", "<empty/>", "<computer_card/>",
                                 "<player_card/>", "<common_card/>", "<token value=\"coin\"/>", "<sprite value=\"pile\"/>",
                                 "<computer_score/>", "<player_score/>", "<playing/>"}) {
        SCOPED_TRACE(needsOne);
        // Both pointers are null here, and each of these conditions has to answer false instead of
        // reading through them.
        EXPECT_FALSE(condition(needsOne)->evaluate(&game, nullptr, nullptr));
    }
}

TEST_F(CardRulesTest, AStackTakesACardAsItsConditionAndModesAllow)
{
    // In mixed the activate action refuses and the place action accepts. In good the single action
    // accepts, and in bad it refuses. With mixed on the common card and the other two on the
    // player's, the "any" and "all" modes give different answers.
    readItems(R"(<r><card_condition name="open"><and/></card_condition>)"
              R"(<card_condition name="closed"><or/></card_condition>)"
              R"(<card_attribute name="mixed"><activate><or/></activate><place><and/></place></card_attribute>)"
              R"(<card_attribute name="good"><phase number="3"><and/></phase></card_attribute>)"
              R"(<card_attribute name="bad"><finish><or/></finish></card_attribute></r>)");
    cards::attachAttribute(common, resourceItems::findAttribute("mixed"));
    cards::attachAttribute(playerCard, resourceItems::findAttribute("good"));
    cards::attachAttribute(playerCard, resourceItems::findAttribute("bad"));
    struct Case {
        const char* stack;
        Sprite* CardRulesTest::*card;
        bool expected;
    };
    // Two modes are combined with the stack's own condition. action_condition says how many
    // actions of one attribute have to accept, and attribute_condition how many attributes of the
    // card. For mixed, "any" passes through place while "all" fails on activate. For the player's
    // card, "all" attributes fails because of bad, and "any" passes through good. "always" leaves
    // the attributes unasked, but a closed stack condition still refuses. A card without
    // attributes passes "every".
    const Case cases[] = {
        {R"(<s sprite="pile" action_condition="any" attribute_condition="always" condition="open"/>)",
         &CardRulesTest::common, true},
        {R"(<s sprite="pile" action_condition="any" attribute_condition="always" condition="closed"/>)",
         &CardRulesTest::common, false},
        {R"(<s sprite="pile" action_condition="all" attribute_condition="all"/>)", &CardRulesTest::common, false},
        {R"(<s sprite="pile" action_condition="all" attribute_condition="all"><and/></s>)", &CardRulesTest::common,
         false},
        {R"(<s sprite="pile" action_condition="any" attribute_condition="all"><and/></s>)", &CardRulesTest::common,
         true},
        {R"(<s sprite="pile" action_condition="any" attribute_condition="all" condition="open"/>)",
         &CardRulesTest::playerCard, false},
        {R"(<s sprite="pile" action_condition="all" attribute_condition="any" condition="open"/>)",
         &CardRulesTest::playerCard, true},
        {R"(<s sprite="pile" action_condition="all" attribute_condition="every" condition="open"/>)",
         &CardRulesTest::computerCard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack);
        EXPECT_EQ(stack(c.stack, &game)->canPlay(this->*c.card), c.expected);
    }
    Stack* disabled = stack(R"(<s sprite="pile" condition="open"/>)", &game);
    // The stack's condition is open, so the refusal comes from the flag, which is checked whatever
    // the conditions say.
    disabled->enabled = false;
    EXPECT_FALSE(disabled->canPlay(common));
}

} // namespace
} // namespace kesto
