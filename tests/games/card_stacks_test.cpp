// Card stacks read from their elements: types, lists and action sets; the
// pile shown on the stack sprite as cards are placed and taken; the reset;
// token slots with filters and singleton tokens; and the card attributes
// with their phases, displays and the clean-up of the record tables.

#include "core/app_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "games/card_registration.h"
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
#include "tests/support/document_fuzz.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using cards::Game;
using cards::Stack;

// Shared scene for the stack tests: one room layer with three common cards and a pile sprite, plus
// a game that the stacks point to. Card records live in global tables, so the destructor empties
// them to keep one test's names out of the next.
class CardStacksTest : public test::ActionScene {
protected:
    CardStacksTest()
    {
        game.container = room;
        game.commonCards = {cardA, cardB, cardC};
        // The transform values are deliberately uneven so that a card taken from the stack can be
        // seen to copy location, scale, aspect and color. The angle is set as well, to show that
        // it is not copied.
        pile->location = {40.0f, 30.0f};
        pile->scale = 2.0f;
        pile->aspect = 0.5f;
        pile->angle = 1.0f;
        pile->color = 0x80FF0000u;
    }
    ~CardStacksTest() override
    {
        // Stacks go first, while the sprites, game and card records they point to still exist.
        // Action runs stop next, before the layers are shut down.
        stacks_.clear();
        stopAllActionRuns();
        // The records outlive the sprites that carry them, as at shutdown.
        LayerStack::shutdown();
        cards::clearCardTables();
    }

    // The list never moves its elements as it grows, so the returned pointer stays good for the
    // whole test. It is null when the text does not parse.
    const XmlElement* parsed(const std::string& text) { return documents_.emplace_back(text).get(); }
    // The fixture owns the stack and the caller only borrows it. Each one is allocated separately,
    // so growth of the vector does not move it, and it stays alive until the destructor, even when
    // a later stack uses the same sprite.
    Stack* stack(const std::string& text)
    {
        stacks_.push_back(std::make_unique<Stack>(parsed(text), Context{room, nullptr, nullptr}, &game));
        return stacks_.back().get();
    }
    // Reads into the global tables, from which tests fetch records by name with findToken,
    // findAttribute and findCondition. Tests call it before building a stack that refers to those
    // names.
    void readItems(const std::string& text)
    {
        test::readCardItems(parsed(text));
    }
    // The answers keep the order of the cards passed in, so a whole pile can be compared in one
    // expectation.
    static std::vector<bool> shown(const std::vector<Sprite*>& cards)
    {
        std::vector<bool> visible;
        for (const Sprite* card : cards)
            visible.push_back(card->visible);
        return visible;
    }

public:
    // Public for the member pointers of the case tables.
    Layer* room = pushLayer("room");
    // Default initialisers run in declaration order, so room has to stay above the sprites that
    // are added to it.
    Sprite* cardA = addSprite(room, "a");
    Sprite* cardB = addSprite(room, "b");
    Sprite* cardC = addSprite(room, "c");
    Sprite* pile = addSprite(room, "pile");
    Game game;

private:
    // Declared before stacks_ and therefore destroyed after it, so no stack outlives the elements
    // it was read from.
    std::list<test::ParsedDocument> documents_;
    std::vector<std::unique_ptr<Stack>> stacks_;
};

// Type words are case-sensitive, and an unknown or absent one falls back to the field type. The
// type also sets the default for automatic dealing, which an explicit auto_deal overrides in
// either direction.
TEST_F(CardStacksTest, TypesModesAndDealingFollowTheirWords)
{
    struct Case {
        const char* attributes;
        int type;
        bool autoDeal;
    };
    // "Common_deck" differs from the first case only in its capital, yet reads as a field and so
    // loses automatic dealing too.
    const Case cases[] = {
        {R"(type="common_deck")", cards::kCommonDeck, true},
        {R"(type="player_discard")", cards::kPlayerDiscard, true},
        {R"(type="Field")", cards::kField, false},
        {R"(type="Common_deck")", cards::kField, false},
        {R"(type="pile")", cards::kField, false},
        {"", cards::kField, false},
        {R"(type="field" auto_deal="1")", cards::kField, true},
        {R"(type="player_hand" auto_deal="0")", cards::kPlayerHand, false},
    };
    // All stacks made in the loop stay alive on the same pile sprite, so from the second case on
    // the lookup has several candidates and must still answer the earliest.
    Stack* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Stack* read = stack(std::string("<s sprite=\"pile\" ") + c.attributes + "/>");
        if (!first)
            first = read;
        EXPECT_EQ(read->type, c.type);
        EXPECT_EQ(read->autoDeal, c.autoDeal);
        EXPECT_TRUE(read->enabled);
        EXPECT_EQ(read->sprite, pile);
        EXPECT_EQ(read->spriteContainer, room);
        EXPECT_EQ(cards::findStack(pile), first) << "the first stack on the sprite is found";
    }
    EXPECT_EQ(cards::conditionModeOf(""), cards::kConditionAlways);
    EXPECT_EQ(cards::conditionModeOf("always"), cards::kConditionAlways);
    EXPECT_EQ(cards::conditionModeOf("any"), cards::kConditionAny);
    // Only the empty string and "always" give the always mode here. A word that is not recognised,
    // such as this capitalised one, means all rather than always.
    EXPECT_EQ(cards::conditionModeOf("Any"), cards::kConditionAll);
    // A sprite name that is not found leaves the container null as well, although the context does
    // supply a room.
    Stack* nowhere = stack(R"(<s sprite="missing"/>)");
    EXPECT_EQ(nowhere->sprite, nullptr);
    EXPECT_EQ(nowhere->spriteContainer, nullptr);
}

TEST_F(CardStacksTest, ListsConditionsDisplaysAndTriggersAreRead)
{
    room->actionLists["named"] = test::markingList("named");
    // The raw string needs the ~ delimiter because the text itself contains a closing bracket
    // followed by a quote, which would end a plain R"( literal. When the list runs, (sprite)
    // becomes the name of the sprite it runs on.
    room->actionLists["reset"] = test::listFromText(R"~(<test_mark tag="reset (sprite)"/>)~");
    readItems(R"(<r><card_condition name="open"><and/></card_condition></r>)");
    // The deal list and the condition are each given twice, as an attribute and as a child, to
    // settle which wins. Of the children, only the two trigger elements may count as triggers; the
    // empty element adds nothing.
    Stack* read = stack(R"(<s sprite="pile" deal_actions="named" player_actions="named" reset_actions="reset")"
                        R"( condition="open" action_condition="any" attribute_condition="all">)"
                        R"(<deal_actions><test_mark tag="inline"/></deal_actions>)"
                        R"(<trigger value="5"/><trigger type="player"/><empty/><or/></s>)");
    ASSERT_TRUE(read->dealActions);
    runActionList(Context{room}, nullptr, nullptr, read->dealActions, nullptr);
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"inline"})) << "the child replaces the attribute's list";
    EXPECT_TRUE(read->playerActions);
    EXPECT_FALSE(read->commonActions);
    EXPECT_FALSE(read->discardActions);
    ASSERT_NE(read->condition, nullptr);
    EXPECT_EQ(read->condition->kind, cards::CardCondition::kOr) << "a later condition child replaces the earlier";
    EXPECT_EQ(read->actionCondition, cards::kConditionAny);
    EXPECT_EQ(read->attributeCondition, cards::kConditionAll);
    ASSERT_EQ(read->triggers.size(), 2u);
    EXPECT_EQ(read->activeTriggers, read->triggers);
    EXPECT_EQ(read->triggers[1]->side, cards::kTriggerPlayer);
    // A condition given by name is the very record in the table, not a copy, and an unknown name
    // leaves the pointer null.
    EXPECT_EQ(stack(R"(<s sprite="pile" condition="open"/>)")->condition, cards::findCondition("open"));
    EXPECT_EQ(stack(R"(<s sprite="pile" condition="shut"/>)")->condition, nullptr);

    // The reset empties the values and the pile, re-arms the triggers and
    // runs its list on the stack sprite.
    Sprite* mine = addSprite(room, "mine");
    // Ownership decides which list a placement runs. This card belongs to the player, so placing
    // it on top runs player_actions, while cardA is common and the stack has no common list.
    game.playerCards = {mine};
    read->placeOnTop(cardA);
    read->placeOnTop(mine);
    // Every field is moved off its starting state by hand, so that the checks after the reset
    // cannot pass on untouched values. Clearing activeTriggers leaves triggers intact, and the
    // reset refills the one from the other.
    read->computerValue = 4;
    read->playerValue = 5;
    read->activeTriggers.clear();
    read->enabled = false;
    read->reset();
    EXPECT_TRUE(read->pile.empty());
    EXPECT_EQ(read->computerValue, 0u);
    EXPECT_EQ(read->playerValue, 0u);
    EXPECT_EQ(read->activeTriggers, read->triggers);
    EXPECT_TRUE(read->enabled);
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"named", "reset pile"}))
        << "the player's list for the player's card, none for the common card, then the reset list";
}

TEST_F(CardStacksTest, OnlyTheTopCardShowsAndTakenCardsStandAtTheStack)
{
    room->actionLists["mine"] = test::listFromText(R"~(<test_mark tag="common on (sprite)"/>)~");
    Stack* field = stack(R"(<s sprite="pile" common_actions="mine"/>)");
    for (Sprite* card : {cardA, cardB, cardC})
        field->placeOnTop(card);
    EXPECT_EQ(shown({cardA, cardB, cardC}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(field->top(), cardC);
    // One mark for each placement, and each names the pile: the owner's list runs on the stack
    // sprite, not on the card.
    EXPECT_EQ(takeMarks(), (std::vector<std::string>(3, "common on pile")));
    // Taking C does two things: it uncovers B, which becomes visible, and it gives C the stack
    // sprite's transform and color.
    field->takeTop();
    EXPECT_EQ(field->top(), cardB);
    EXPECT_TRUE(cardB->visible);
    EXPECT_EQ(cardC->location.x, 40.0f);
    EXPECT_EQ(cardC->location.y, 30.0f);
    EXPECT_EQ(cardC->scale, 2.0f);
    EXPECT_EQ(cardC->aspect, 0.5f);
    EXPECT_EQ(cardC->color, 0x80FF0000u);
    EXPECT_EQ(cardC->angle, 0.0f) << "the angle stays the card's";

    Stack* bottomed = stack(R"(<s sprite="pile"/>)");
    bottomed->placeAtBottom(cardC);
    EXPECT_TRUE(cardC->visible) << "the only card shows";
    // The card is still hidden from the first stack. Showing it again makes sure that the later
    // check sees placeAtBottom hide it.
    cardA->setVisible(true);
    bottomed->placeAtBottom(cardA);
    EXPECT_FALSE(cardA->visible) << "a card under another stays hidden";
    EXPECT_EQ(bottomed->top(), cardC);
    // The front of the pile is its bottom and the back is its top.
    EXPECT_EQ(bottomed->pile.front(), cardA);
    EXPECT_TRUE(takeMarks().empty()) << "no owner list runs for the bottom";

    // A card destroyed on the pile leaves it.
    room->removeSprite(cardB);
    // The room gives up the sprite before it is deleted, so the layer keeps no dangling pointer. C
    // was taken earlier and B goes now, which leaves only A on the field's pile.
    delete cardB;
    EXPECT_EQ(field->top(), cardA);
}

TEST_F(CardStacksTest, TokenSlotsTakeTheNamesTheirFiltersAllow)
{
    readItems(R"(<r><card_token name="p1"/><card_token name="q1"/><card_token name="p2"/>)"
              R"(<card_token name="king" singleton="1"/></r>)");
    Sprite* first = addSprite(room, "first");
    Sprite* second = addSprite(room, "second");
    Sprite* other = addSprite(room, "other");
    // The first slot accepts only names that start with p, and the second accepts any name. Thus
    // q1 skips the first slot and lands in the second, p1 takes the first, and p2 passes the
    // filter but finds no free slot.
    Stack* slots = stack(R"(<s sprite="pile"><token_slot sprite="first" filter="p*"/>)"
                         R"(<token_slot sprite="second"/></s>)");
    Stack* elsewhere = stack(R"(<s sprite="pile"><token_slot sprite="other"/></s>)");
    EXPECT_TRUE(slots->addToken("q1"));
    EXPECT_EQ(cards::tokenOf(second), resourceItems::findToken("q1"));
    EXPECT_TRUE(slots->addToken("p1"));
    EXPECT_EQ(cards::tokenOf(first), resourceItems::findToken("p1"));
    EXPECT_FALSE(slots->addToken("p2")) << "both slots hold a token";
    EXPECT_FALSE(slots->addToken("none"));
    EXPECT_TRUE(slots->hasToken("q1"));
    EXPECT_FALSE(slots->hasToken("p2"));
    EXPECT_FALSE(slots->removeToken("p2"));
    EXPECT_TRUE(slots->removeToken("q1"));
    EXPECT_FALSE(slots->hasToken("q1"));

    // A token that is not a singleton sits in both stacks; a singleton moves.
    EXPECT_TRUE(elsewhere->addToken("p1"));
    EXPECT_TRUE(slots->hasToken("p1"));
    // This also frees the only slot of the second stack, which the king needs further down.
    EXPECT_TRUE(elsewhere->removeToken("p1"));
    EXPECT_TRUE(slots->addToken("king"));
    resourceItems::CardToken* king = resourceItems::findToken("king");
    // The king fails the p* filter, so it can only sit in the second slot, which became free when
    // q1 was removed.
    EXPECT_EQ(king->holder, second);
    EXPECT_EQ(king->holderStack, slots);
    // Adding a singleton elsewhere takes it out of its former slot, and both holder pointers on
    // the record follow it.
    EXPECT_TRUE(elsewhere->addToken("king"));
    EXPECT_FALSE(slots->hasToken("king"));
    EXPECT_TRUE(elsewhere->hasToken("king"));
    EXPECT_EQ(king->holder, other);
    EXPECT_EQ(king->holderStack, elsewhere);

    // The reset frees the slots; a slot sprite that goes lets its token go.
    slots->reset();
    EXPECT_FALSE(slots->hasToken("p1"));
    room->removeSprite(other);
    delete other;
    // The token record outlives the sprite that carried it, so its holder pointers must be cleared
    // when that sprite is destroyed.
    EXPECT_EQ(king->holder, nullptr);
    EXPECT_EQ(king->holderStack, nullptr);
}

TEST_F(CardStacksTest, AttributesRunTheirPhasesInOrder)
{
    // The phases are listed as 5, 0, 2 on purpose, since they must run by number. The effect "c"
    // changes the computer's value and "p" the player's, which keeps the phase results apart from
    // the activate, place and finish results.
    readItems(R"(<r><card_attribute name="steps">)"
              R"(<phase number="5" type="score" effect="c" value="+3"/>)"
              R"(<phase number="0" type="score" effect="c" value="+1"/>)"
              R"(<phase number="2" type="score" effect="c" value="*10"/>)"
              R"(<activate type="score" effect="p" value="+1"/><place type="score" effect="p" value="*5"/>)"
              R"(<finish type="score" effect="p" value="+7"/></card_attribute>)"
              R"(<card_attribute name="late"><phase number="7"/></card_attribute>)"
              R"(<card_attribute name="twice" display="first"/><card_attribute name="twice" display="second"/>)"
              R"(</r>)");
    // Reading a name a second time updates its record, and the later display wins.
    EXPECT_EQ(resourceItems::findAttribute("twice")->displayRef, "second");
    resourceItems::CardAttribute* steps = resourceItems::findAttribute("steps");
    ASSERT_NE(steps, nullptr);
    // Only phase elements are counted; activate, place and finish are kept apart from the numbered
    // list.
    EXPECT_EQ(steps->phases.size(), 3u);
    Stack* field = stack(R"(<s sprite="pile"/>)");
    cards::attachAttribute(cardA, steps);
    cards::attachAttribute(cardA, resourceItems::findAttribute("late"));
    EXPECT_TRUE(cards::hasAttribute(cardA, steps));
    EXPECT_FALSE(cards::hasAttribute(cardB, steps));
    EXPECT_FALSE(cards::hasAttribute(nullptr, steps));
    EXPECT_FALSE(cards::hasAttribute(cardA, nullptr));

    std::vector<std::uint32_t> next;
    std::uint32_t phase = 0;
    // Each call runs one phase number on all attributes of the card and answers the lowest number
    // still to come, or 0 when none is left. After 5 the steps attribute is done, but late still
    // has 7, so a 0 from one attribute must not end the round. The size limit stops the loop if 0
    // never comes.
    do {
        phase = cards::forEachAttribute(cardA, cards::runPhaseEffect, phase, &game, field);
        next.push_back(phase);
    } while (phase != 0 && next.size() < 10);
    EXPECT_EQ(next, (std::vector<std::uint32_t>{2, 5, 7, 0}));
    // By number: 0 + 1 = 1, then 1 * 10 = 10, then 10 + 3 = 13. In document order the result would
    // be 40.
    EXPECT_EQ(field->computerValue, 13u) << "0, then 2, then 5";
    EXPECT_EQ(cards::forEachAttribute(cardA, cards::runActivateEffect, 0, &game, field), 0u);
    EXPECT_EQ(cards::forEachAttribute(cardA, cards::runPlaceEffect, 0, &game, field), 0u);
    EXPECT_EQ(cards::forEachAttribute(cardA, cards::runOtherEffect, 0, &game, field), 0u);
    // 0 + 1 = 1, 1 * 5 = 5, 5 + 7 = 12; another order of the three calls would give another
    // number.
    EXPECT_EQ(field->playerValue, 12u) << "activate, place, then the other effect";

    // The attribute's handler answers the next phase after any number.
    AttachedObject* record = cardA->attached.front();
    // There is no phase 1, yet the answer is the next higher number, 2. Past the last phase, 5,
    // the answer is 0.
    EXPECT_EQ(cards::runPhaseEffect(record, 1, &game, cardA, field), 2u);
    EXPECT_EQ(cards::runPhaseEffect(record, 5, &game, cardA, field), 0u);
    cardA->detach(record);
    EXPECT_FALSE(cards::hasAttribute(cardA, steps));
}

TEST_F(CardStacksTest, DisplaysAreResolvedFromTheGamesLayerAndTheTablesEmptyAtShutdown)
{
    test::TestContainer* hud = loadedContainer("hud", 100);
    Sprite* flame = addSprite(hud, "flame");
    flame->location = {80.0f, 40.0f};
    Sprite* coin = addSprite(hud, "coin");
    readItems(R"(<r><card_attribute name="fire" display="hud:flame"/><card_attribute name="plain"/>)"
              R"(<card_token name="gold" display="hud:coin"/><card_token name="bare"/></r>)");
    resourceItems::CardAttribute* fire = resourceItems::findAttribute("fire");
    resourceItems::CardToken* gold = resourceItems::findToken("gold");
    // Until this call a record holds its display only as text in the form container:sprite. The
    // context is the room, so the reference has to reach across to the hud container.
    cards::resolveDisplays(Context{room});
    EXPECT_EQ(fire->display.get(), flame);
    // The expected numbers agree with half of the 100 given to hud: 100 / 2 = 50, and the offsets
    // are the flame's location less that half, 80 - 50 = 30 and 40 - 50 = -10.
    EXPECT_EQ(fire->halfWidth, 50.0f);
    EXPECT_EQ(fire->offsetX, 30.0f);
    EXPECT_EQ(fire->offsetY, -10.0f);
    EXPECT_EQ(resourceItems::findAttribute("plain")->display.get(), nullptr);
    EXPECT_EQ(gold->display.get(), coin);
    // Only the sprite references are dropped. The records stay in their tables, so fire and gold
    // can still be read here, but not after the shutdown event below.
    cards::clearDisplays();
    EXPECT_EQ(fire->display.get(), nullptr);
    EXPECT_EQ(gold->display.get(), nullptr);

    // Puts a record in the effect table, so that finding it empty after shutdown means something.
    cards::getEffect(parsed(R"(<e name="kept"/>)"));
    connectCardGameHooks();
    fireEvent<EventShutdownArgListType>();
    // Removes the connected handlers again, so that later tests do not run them.
    disconnectStartupHooks();
    EXPECT_EQ(resourceItems::findAttribute("fire"), nullptr);
    EXPECT_EQ(resourceItems::findToken("gold"), nullptr);
    EXPECT_TRUE(cards::cardTable<cards::CardEffect>().records.empty());
}

TEST(CardValueDisplay, TheFlipbookShowsTheValuesShareOfItsPages)
{
    struct Case {
        std::uint32_t value, maxValue, frames, page;
    };
    // With five pages the last index is 4. Half the maximum gives page 2, and a value at or above
    // the maximum stays on page 4. The huge value would overflow 32 bits if multiplied by the page
    // count, and a zero maximum or zero pages must give 0 without a division by zero.
    const Case cases[] = {
        {5, 10, 5, 2}, {10, 10, 5, 4}, {4000000000u, 10, 5, 4}, {0, 10, 5, 0}, {7, 0, 5, 0}, {7, 10, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cards::valueDisplayPage(c.value, c.maxValue, c.frames), c.page) << c.value << " of " << c.maxValue;
}

// Feeds damaged variants of one rich document through reading, play and clean-up. Return values
// are ignored, because damage may change any of them; what matters is that every call comes back.
TEST_F(CardStacksTest, DamagedStacksAndRecordsLoadAndGoCleanly)
{
    room->actionLists["l"] = test::markingList("l");
    Sprite* slot = addSprite(room, "slot");
    // The undamaged text already has awkward references: condition c contains itself, and the
    // finish effect of fire names fire as its replacement.
    const std::string document =
        R"(<doc><card_token name="coin" singleton="1"/><card_attribute name="fire">)"
        R"(<phase number="1" type="transfer" effect="o" value="+9" stack_actions="l"><not/></phase>)"
        R"(<finish type="replace" value="fire"/></card_attribute>)"
        R"(<card_condition name="c"><or><stack value="fire"/><condition name="c"/><playing stack="pile"/></or>)"
        R"(</card_condition>)"
        R"(<stack type="field" sprite="pile" condition="c" action_condition="any" attribute_condition="all")"
        R"( reset_actions="l"><token_slot sprite="slot" filter="c*"/><trigger name="t" value="+2">)"
        R"(<trip type="score" score="1" value="*3"><computer_score value="4"/></trip>)"
        R"(<trip_actions><test_mark tag="trip"/></trip_actions></trigger><trigger name="t"/>)"
        R"(<player_display max_value="3"/><deal_actions><test_mark tag="deal"/></deal_actions><and/></stack></doc>)";
    test::forEachDamagedPlainDocument(document, 20261218, [&](const std::string& text) {
        test::ParsedDocument parsedText(text);
        // Damage can leave text that does not parse at all, and then there is nothing to read.
        if (!parsedText.get())
            return;
        test::readCardItems(parsedText.get());
        for (const XmlElement* child = parsedText->firstChild; child; child = child->nextSibling) {
            if (std::strcmp(child->name, "stack") != 0)
                continue;
            // Lives for one pass of the loop, so it is destroyed before the parsed document it was
            // read from.
            Stack damaged(child, Context{room, nullptr, nullptr}, &game);
            // The lookup gives null when damage has hit the attribute or its name, so
            // attachAttribute has to cope with null here.
            cards::attachAttribute(cardA, resourceItems::findAttribute("fire"));
            damaged.placeOnTop(cardA);
            damaged.addToken("coin");
            damaged.canPlay(cardB);
            cards::forEachAttribute(cardA, cards::runPhaseEffect, 1, &game, &damaged);
            cards::forEachAttribute(cardA, cards::runOtherEffect, 0, &game, &damaged);
            cards::evaluateTriggers(damaged.activeTriggers, 9, 1, &game, cardA, &damaged, Context{room});
            damaged.reset();
        }
        // These sprites are shared by all rounds. Their attached objects must come off before the
        // tables are cleared, or they would refer to records that are gone.
        for (Sprite* carrier : {cardA, slot})
            while (!carrier->attached.empty())
                carrier->detach(carrier->attached.front());
        stopAllActionRuns();
        // Each round starts with empty tables, so a damaged document cannot find names left by the
        // one before.
        cards::clearCardTables();
    });
}

} // namespace
} // namespace kesto
