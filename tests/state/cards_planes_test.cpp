// The card items and plane sets of the game data: card-data lists, the card
// game's records built once per element, the player's card deck section, and
// plane models with their units, dropped with the container that read them.

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "games/card_records.h"
#include "state/card_deck_section.h"
#include "state/card_items.h"
#include "state/plane_set.h"
#include "tests/state/state_action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Names = std::vector<std::string>;

class CardsPlanesTest : public test::StateActionScene {
protected:
    // Begins every item of the resource document in the container; answers
    // the slots.
    std::vector<void*> beginItems(const std::string& text, SpriteContainer* container)
    {
        // The parsed documents are kept as long as the fixture, so the elements passed to begin
        // stay valid for the whole test.
        documents_.push_back(std::make_unique<test::ParsedDocument>(text));
        std::vector<void*> slots;
        for (const XmlElement* item = documents_.back()->get()->firstChild; item; item = item->nextSibling) {
            // The reference holds for this round only, because the vector may move its slots as it
            // grows. That does no harm: begin recognises a built item by the value in its slot,
            // not by the slot's address.
            void*& slot = slots.emplace_back(nullptr);
            resourceItemRegistry().begin(item, container, nullptr, &slot);
        }
        return slots;
    }

private:
    std::vector<std::unique_ptr<test::ParsedDocument>> documents_;
};

TEST_F(CardsPlanesTest, CardDataListsAndTheCardGamesRecords)
{
    // The slots follow the order of the items: 0 card_data, 1 card_token, 2 card_deck, 3
    // card_attribute, 4 and 5 the two conditions.
    std::vector<void*> slots = beginItems(
        "<resources><card_data name=\"hand\"><card name=\"a\"/><x name=\"b\"/><card name=\"a\"/><card/></card_data>"
        "<card_token name=\"coin\" display=\"hud:coin\" singleton=\"1\"/>"
        "<card_deck name=\"starter\"><card name=\"a\"/><card name=\"a\"/></card_deck>"
        "<card_attribute name=\"fire\" display=\"hud:flame\"/>"
        "<card_condition name=\"playable\"><or><card value=\"fire\"/><empty stack=\"pile\"/></or></card_condition>"
        "<card_condition name=\"none\"/></resources>",
        room);
    EXPECT_EQ(findCardData("hand"), (Names{"a", "b", "a", ""})) << "names repeat; any child counts";
    EXPECT_TRUE(findCardData("unknown").empty());
    EXPECT_EQ(slots[0], nullptr) << "card_data keeps nothing in its slot";

    resourceItems::CardToken* coin = resourceItems::findToken("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(slots[1], coin);
    EXPECT_EQ(coin->displayRef, "hud:coin");
    EXPECT_TRUE(coin->singleton);
    ASSERT_NE(resourceItems::findDeck("starter"), nullptr);
    EXPECT_EQ(resourceItems::findDeck("starter")->cards, (Names{"a", "a"}));
    EXPECT_EQ(slots[3], resourceItems::findAttribute("fire"));
    cards::CardCondition* playable = cards::findCondition("playable");
    ASSERT_NE(playable, nullptr) << "the first child registers under the item's name";
    // The condition found is the <or> element itself, not a wrapper for card_condition, and its
    // children keep their document order.
    EXPECT_EQ(playable->kind, cards::CardCondition::kOr);
    ASSERT_EQ(playable->children.size(), 2u);
    EXPECT_EQ(playable->children[0]->kind, cards::CardCondition::kCard);
    EXPECT_EQ(playable->children[0]->value, "fire");
    EXPECT_EQ(playable->children[1]->stack, "pile");
    EXPECT_EQ(cards::findCondition("none"), nullptr) << "a card_condition without children registers nothing";

    // A second call with the same slot builds nothing; a new element of the
    // same name replaces the record found by name.
    test::ParsedDocument again("<card_token name=\"coin\"/>");
    resourceItemRegistry().begin(again.get(), room, nullptr, &slots[1]);
    EXPECT_EQ(resourceItems::findToken("coin"), coin);
    // An empty slot makes the registry build again, even from an element it has already seen.
    void* fresh = nullptr;
    resourceItemRegistry().begin(again.get(), room, nullptr, &fresh);
    EXPECT_EQ(resourceItems::findToken("coin"), fresh);
    EXPECT_NE(fresh, coin);
    beginItems("<resources><card_data name=\"hand\"><card name=\"c\"/></card_data></resources>", room);
    EXPECT_EQ(findCardData("hand"), (Names{"c"})) << "a later list of the name replaces the first";
}

TEST_F(CardsPlanesTest, TheCardDeckSectionKeepsTheCardsInOrder)
{
    struct Case {
        Names cards;
        const char* text;
    };
    const Case cases[] = {
        {{"a", "b&c"}, "<section>\n\t<card name=\"a\"/>\n\t<card name=\"b&amp;c\"/>\n</section>\n"},
        {{}, "<section/>\n"},
    };
    for (const Case& c : cases) {
        profileSections::CardDeck deck;
        deck.cards = c.cards;
        XmlWriter writer;
        // The caller opens and closes the element and the section writes just the children, which
        // is why an empty deck ends up as "<section/>".
        writer.beginElement("section");
        deck.write(writer);
        writer.endElement();
        const OutputBuffer& buffer = writer.buffer();
        // Only block 0 of the buffer is read, which is enough for texts as short as these. The
        // length comes from blockBytes rather than from a terminating zero.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.block(0)), buffer.blockBytes(0)), c.text);
        // Reading the expected text back closes the circle: order is kept and &amp; becomes &
        // again.
        test::ParsedDocument element(c.text);
        profileSections::CardDeck read;
        read.read(element.get());
        EXPECT_EQ(read.cards, c.cards);
    }
}

TEST_F(CardsPlanesTest, PlaneModelsConvertTheirUnitsAndGoWithTheirContainer)
{
    // The two sets belong to different layers, so that the removal of one layer can be told apart
    // from the removal of the set's own layer.
    Layer* hangar = pushLayer("hangar");
    Layer* tower = pushLayer("tower");
    std::vector<void*> slots = beginItems(
        "<resources><plane_set name=\"jets\">"
        "<jet model=\"B7\" class=\"heavy\" engine=\"jet\" cat=\"3\" climb=\"1500\" descend=\"2000\" turn=\"3\""
        " accel=\"2\" decel=\"0.5\" approach_speed=\"150\" stall_speed=\"110\" max_alt=\"35000\" max_vel=\"500\""
        " max_climb=\"3000\"/>"
        "<plane sign=\"KLM12\"/><jet max_alt=\"999\"/><plane sign=\"\u00c5R1\"/><plane/></plane_set></resources>",
        hangar);
    beginItems("<resources><plane_set name=\"props\"><prop/></plane_set></resources>", tower);
    ASSERT_NE(slots[0], nullptr);
    void* first = slots[0];
    test::ParsedDocument again("<plane_set name=\"jets\"><jet/></plane_set>");
    // The filled slot stops this call; otherwise "jets" would now hold the single empty jet of the
    // second document.
    resourceItemRegistry().begin(again.get(), hangar, nullptr, &slots[0]);
    EXPECT_EQ(slots[0], first);

    const std::vector<PlaneModel>& jets = resourceItems::PlaneSet::planes("jets");
    // Five children give two models: the jet elements become models, while the plane elements
    // supply call signs, an empty one included when the sign is missing.
    ASSERT_EQ(jets.size(), 2u) << "a second call builds nothing";
    EXPECT_EQ(planeCallSigns(), (std::vector<std::u16string>{u"KLM12", u"\u00c5R1", u""}));
    // Climb rates and altitudes are read in thousands: 1500 becomes 1.5 and 35000 becomes 35,
    // whose half is cut to 17. Acceleration and deceleration are multiplied by 5, so 2 gives 10
    // and 0.5 gives 2.5. The caps 120 and 400 are four fifths of the speeds 150 and 500. The turn
    // value is taken as it is.
    const PlaneModel& big = jets[0];
    EXPECT_EQ(big.model, u"B7");
    EXPECT_EQ(big.modelClass, u"heavy");
    EXPECT_EQ(big.engine, u"jet");
    EXPECT_EQ(big.cat, 3u);
    EXPECT_EQ(big.climb, 1.5f);
    EXPECT_EQ(big.descend, 2.0f);
    EXPECT_EQ(big.turn, 3.0f);
    EXPECT_EQ(big.accel, 10.0f);
    EXPECT_EQ(big.decel, 2.5f);
    EXPECT_EQ(big.maxAlt, 35u);
    EXPECT_EQ(big.halfAlt, 17u);
    EXPECT_EQ(big.approachCap, 120.0f);
    EXPECT_EQ(big.maxVelCap, 400.0f);
    EXPECT_EQ(big.maxClimb, 3.0f);
    // 999 is less than one whole thousand, so the altitude and its half are both 0.
    EXPECT_EQ(jets[1].maxAlt, 0u);
    EXPECT_EQ(jets[1].halfAlt, 0u);
    EXPECT_EQ(jets[1].model, u"") << "a missing text reads empty";
    // The default model name shows only without an element; reading one overwrites it, even with
    // an empty text.
    EXPECT_EQ(PlaneModel().model, u"C000") << "a model built without an element";

    LayerStack::remove(pushLayer("elsewhere"));
    EXPECT_EQ(resourceItems::PlaneSet::planes("jets").size(), 2u) << "another container's end changes nothing";
    // Removing a layer that defined a set empties every set, also "props" from the tower, which is
    // still on the stack. The reference jets and big must not be used from here on, so the checks
    // below look the sets up again.
    LayerStack::remove(hangar);
    EXPECT_TRUE(resourceItems::PlaneSet::planes("jets").empty());
    EXPECT_TRUE(resourceItems::PlaneSet::planes("props").empty()) << "the sets defined elsewhere too";
    EXPECT_EQ(planeSets().size(), 2u) << "the names stay";
    EXPECT_TRUE(planeCallSigns().empty());
    LayerStack::remove(tower);
}

} // namespace
} // namespace kesto
