// Tokens and charges of the active profile: their sections, their actions,
// and the profile display fields that show tokens.

#include "core/event.h"
#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "screen_items/profile_display.h"
#include "state/charges_section.h"
#include "state/inventory_item.h"
#include "state/inventory_section.h"
#include "state/tokens_section.h"
#include "tests/state/state_action_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

using profileSections::Charges;
using profileSections::Tokens;

// Counts the update events of tokens and charges, so tests can check that an operation announced
// itself as well as what it changed. The number sprite is the place where the display actions
// write.
class TokensChargesTest : public test::StateActionScene {
protected:
    TokensChargesTest()
    {
        tokenUpdates_ = Event<EventUpdateTokensArgListType>::connect(
            [this](const EventUpdateTokensArgListType&) { ++tokenUpdates; });
        chargeUpdates_ = Event<EventUpdateChargesArgListType>::connect(
            [this](const EventUpdateChargesArgListType&) { ++chargeUpdates; });
    }
    ~TokensChargesTest() override
    {
        // The handlers capture this fixture, so they are disconnected before its members go. The
        // inventory items are dropped as well, so that a "lamp" added by one test is not found by
        // the next.
        Event<EventUpdateTokensArgListType>::disconnect(tokenUpdates_);
        Event<EventUpdateChargesArgListType>::disconnect(chargeUpdates_);
        resourceItems::InventoryItem::destroyAll();
    }

    static Tokens& tokens() { return *activeSection<Tokens>(); }
    static Charges& charges() { return *activeSection<Charges>(); }
    // This initialiser runs after the base class is built, so the room, the string table and its
    // font are ready when the sprite is made.
    StringSprite* number = addString(room, "number", "<string key=\"greeting\"/>");
    std::u16string shownAfter(const std::string& action)
    {
        // The sprite is passed in the context, which lets an action without a string attribute
        // write to it.
        runActions(action, Context{room, number, nullptr});
        return shown(number);
    }

    int tokenUpdates = 0;
    int chargeUpdates = 0;

private:
    int tokenUpdates_ = 0;
    int chargeUpdates_ = 0;
};

TEST_F(TokensChargesTest, TheMarkTakesTotalsAndSpentBack)
{
    runActions("<add_tokens amount=\"5\"/>");
    // Without a mark the marked count is 0, so the gain equals the total, 5 - 0. Displaying it
    // sends no event, and the count stays at the one from adding.
    EXPECT_EQ(shownAfter("<set_number_tokens/>"), u"5") << "gained since the mark, no mark taken yet";
    EXPECT_EQ(tokenUpdates, 1);

    // The mark is taken at 5. Adding 3 plain and 4 gold gives a gain of 7, which spending does not
    // reduce, while available is 12 - 2 = 10.
    runActions("<mark_tokens/><add_tokens amount=\"3\"/><add_tokens type=\"gold\" amount=\"4\"/>"
               "<spend_tokens amount=\"2\"/>");
    EXPECT_EQ(tokens().gainedSinceMark(), 7u);
    EXPECT_EQ(tokens().available(), 10u);
    runActions("<reset_tokens_to_mark/>");
    EXPECT_EQ(tokens().countOf("").total, 5u);
    EXPECT_EQ(tokens().countOf("gold").total, 0u);
    EXPECT_EQ(tokens().spent, 0u);

    // From the restored 5 the plain type rises to 8. Resetting gold alone takes gold back to its
    // mark of 0, but spent belongs to no type and returns to its mark with any reset.
    runActions("<add_tokens amount=\"3\"/><add_tokens type=\"gold\" amount=\"4\"/><spend_tokens amount=\"2\"/>"
               "<reset_tokens_to_mark type=\"gold\"/>");
    EXPECT_EQ(tokens().countOf("").total, 8u) << "a one-type reset leaves the other types";
    EXPECT_EQ(tokens().countOf("gold").total, 0u);
    EXPECT_EQ(tokens().spent, 0u) << "and also restores spent";
}

TEST_F(TokensChargesTest, SetNumberTokensShowsTheChosenCountOrPrice)
{
    // The numbers are chosen to tell the counts apart: 12,000 + 345 + 5 gives 12,350 over the
    // lifetime, 50 spent leaves 12,300 available, and only the 5 gold came after the mark.
    runActions("<add_tokens amount=\"12000\"/><add_tokens type=\"gold\" amount=\"345\"/><mark_tokens/>"
               "<add_tokens type=\"gold\" amount=\"5\"/><spend_tokens amount=\"50\"/>");
    resourceItems::InventoryItem::add("lamp", new resourceItems::InventoryItem())->price = 1000;
    // The modifier triples the price of 1,000 to 3,000. The case with modified="0" must ignore it
    // and show the plain price.
    activeSection<profileSections::Inventory>()->priceModifiers["lamp"].parse("*3");
    struct Case {
        const char* action;
        const char16_t* text;
    };
    const Case cases[] = {
        {"<set_number_tokens/>", u"5"},
        {"<set_number_tokens total=\"1\"/>", u"12,300"},
        {"<set_number_tokens lifetime=\"1\"/>", u"12,350"},
        {"<set_number_tokens type=\"gold\" lifetime=\"1\"/>", u"350"},
        {"<set_number_tokens type=\"gold\"/>", u"5"},
        {"<set_number_tokens type=\"new\"/>", u"0"},
        {"<set_number_tokens item_price=\"lamp\"/>", u"3,000"},
        {"<set_number_tokens item_price=\"lamp\" modified=\"0\"/>", u"1,000"},
        {"<set_number_tokens append=\"1\"/>", u"Hello5"},
        {"<set_number_tokens slot=\"4\" total=\"1\"/>", u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownAfter(c.action), c.text) << c.action;
    // Showing a count is not free of side effects: asking for the type "new" inserts an empty
    // entry into the active profile's map.
    EXPECT_EQ(tokens().types.count("new"), 1u) << "a looked-up type is created";
    // There is no sprite of that name. Nothing is compared here; the step only has to run through
    // without a target.
    runActions("<set_number_tokens string=\"missing\"/>", Context{room, number, nullptr});
}

TEST_F(TokensChargesTest, TokensReadBackAndNeverWrap)
{
    // The reader takes the larger of total and amount, so a (4 and 9) and b (9 and 4) both come
    // out as 9. A type without a name goes to the empty name, and missing marks read as 0.
    test::ParsedDocument element("<section spent=\"3\" mark_spent=\"1\"><type name=\"a\" total=\"4\" amount=\"9\"/>"
                                 "<type name=\"b\" total=\"9\" amount=\"4\" marked=\"2\"/><type total=\"1\"/>"
                                 "<type name=\"&lt;c&gt;\" total=\"7\"/></section>");
    Tokens read;
    read.read(element.get());
    EXPECT_EQ(read.countOf("a").total, 9u);
    EXPECT_EQ(read.countOf("b").total, 9u);
    EXPECT_EQ(read.countOf("b").marked, 2u);
    EXPECT_EQ(read.countOf("").total, 1u);
    EXPECT_EQ(read.countOf("<c>").total, 7u);
    EXPECT_EQ(read.spent, 3u);
    EXPECT_EQ(read.markSpent, 1u);

    // All 10 tokens are spent, so available is 0 and even one untyped token is refused. The typed
    // check compares the type's total, still 10, and so passes; without an amount the check holds
    // even at 0.
    runActions("<add_tokens type=\"t\" amount=\"10\"/><spend_tokens amount=\"10\"/>");
    EXPECT_EQ(branch("<if_has_tokens type=\"t\" amount=\"10\"/>"), "true") << "spending is not counted per type";
    EXPECT_EQ(branch("<if_has_tokens amount=\"1\"/>"), "false");
    EXPECT_EQ(branch("<if_has_tokens/>"), "true");
    // The mark is taken at 10, then the total falls to 0 with 10 still spent. Both 0 - 10 for
    // available and 0 - 10 for the gain must stop at 0, since the counts are unsigned.
    runActions("<mark_tokens/><remove_tokens type=\"t\" amount=\"15\"/>");
    EXPECT_EQ(tokens().countOf("t").total, 0u) << "removing more than is held leaves 0";
    EXPECT_EQ(tokens().available(), 0u) << "totals below spent never wrap";
    EXPECT_EQ(tokens().gainedSinceMark(), 0u);
    EXPECT_EQ(shownAfter("<set_number_tokens type=\"t\"/>"), u"0");

    // A fresh section clears the 10 spent, so the 4 tokens added next are all available. That
    // equals the lamp's price, which is enough; the "+1" modifier raises it to 5 and the check
    // fails.
    tokens() = Tokens{};
    resourceItems::InventoryItem::add("lamp", new resourceItems::InventoryItem())->price = 4;
    runActions("<add_tokens amount=\"4\"/>");
    EXPECT_EQ(branch("<if_has_tokens inventory_item=\"lamp\"/>"), "true");
    activeSection<profileSections::Inventory>()->priceModifiers["lamp"].parse("+1");
    EXPECT_EQ(branch("<if_has_tokens inventory_item=\"lamp\"/>"), "false");
    EXPECT_EQ(branch("<if_has_tokens inventory_item=\"lamp\" modified=\"0\"/>"), "true");

    // This writes the section read at the top, not the active one. Types come out sorted by name,
    // with the empty name first, names are escaped again, and only the merged total is written,
    // not amount.
    XmlWriter writer;
    writer.beginElement("section");
    read.write(writer);
    writer.endElement();
    const OutputBuffer& buffer = writer.buffer();
    std::string text(reinterpret_cast<const char*>(buffer.block(0)), buffer.blockBytes(0));
    EXPECT_EQ(text, "<section spent=\"3\" mark_spent=\"1\">\n\t<type name=\"\" total=\"1\" marked=\"0\"/>\n"
                    "\t<type name=\"&lt;c&gt;\" total=\"7\" marked=\"0\"/>\n"
                    "\t<type name=\"a\" total=\"9\" marked=\"0\"/>\n\t<type name=\"b\" total=\"9\" marked=\"2\"/>\n"
                    "</section>\n");
}

TEST_F(TokensChargesTest, TheTokenFieldsShowCountsOrTheOwnText)
{
    auto& fields = screenItems::ProfileDisplay::fieldRegistry();
    const auto& available = fields.at("tokens");
    const auto& lifetime = fields.at("lifetime_tokens");
    Profile* profile = activeProfile();
    tokens().countOf("").total = 12345;
    available.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"12,345");
    // Available becomes 0, which this field shows as the sprite's own text instead of a "0".
    // Spending beyond the total, 20,000 against 12,345, must give the same result and not a
    // wrapped number.
    tokens().spent = 12345;
    available.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"Hello") << "everything spent: the sprite's own text";
    tokens().spent = 20000;
    available.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"Hello");
    // The lifetime field ignores what was spent, so it still shows the full total.
    lifetime.show(profile, number, nullptr);
    EXPECT_EQ(shown(number), u"12,345");
    lifetime.show(nullptr, number, nullptr);
    EXPECT_EQ(shown(number), u"Hello") << "an empty slot";

    test::ParsedDocument typed("<field type=\"gold\"/>");
    // The parsed parameter belongs to the caller and goes back through the same field's free
    // function. A field without a type yields null, so there is nothing to release.
    void* parameter = lifetime.parse(typed.get());
    tokens().countOf("gold").total = 7;
    lifetime.show(profile, number, parameter);
    EXPECT_EQ(shown(number), u"7");
    lifetime.free(parameter);
    test::ParsedDocument untyped("<field/>");
    EXPECT_EQ(lifetime.parse(untyped.get()), nullptr);
}

TEST_F(TokensChargesTest, ChargesAreCappedAndTheirListsFollowTheOperation)
{
    // A step gives an action, the branch it should take and the charges held afterwards. An empty
    // branch marks an action without branches, which is run directly. The steps share one profile,
    // so each starts from the count the one before left, and their order matters.
    struct Step {
        const char* action;
        const char* taken;
        std::uint32_t current;
    };
    // Adding takes the true branch only while the result stays below the maximum: 3 of 5 is true,
    // but reaching 5 is already false. Lowering the maximum to 2 cuts the count, and raising it
    // does not refill. Adding 4294967295 to 2 would wrap to 1 in 32 bits, yet it stops at 4.
    // Removing 5 from 4 is refused outright instead of emptying the count.
    const Step steps[] = {
        {"<add_charges type=\"m\" amount=\"3\"/>", "false", 0},
        {"<set_max_charges type=\"m\" max=\"5\"/>", "", 0},
        {"<add_charges type=\"m\" amount=\"3\"/>", "true", 3},
        {"<add_charges type=\"m\" amount=\"2\"/>", "false", 5},
        {"<add_charges type=\"m\" amount=\"1\"/>", "false", 5},
        {"<set_max_charges type=\"m\" max=\"2\"/>", "", 2},
        {"<set_max_charges type=\"m\" max=\"4\"/>", "", 2},
        {"<add_charges type=\"m\" amount=\"4294967295\"/>", "false", 4},
        {"<remove_charages type=\"m\" amount=\"5\"/>", "false", 4},
        {"<remove_charages type=\"m\" amount=\"4\"/>", "true", 0},
        {"<add_charges type=\"m\" amount=\"3\"/>", "true", 3},
        {"<if_has_charges type=\"m\" amount=\"3\"/>", "true", 3},
        {"<if_has_charges type=\"m\" amount=\"4\"/>", "false", 3},
        {"<clear_charges type=\"m\"/>", "", 0},
        {"<add_charges type=\"m\" amount=\"3\"/>", "true", 3},
        {"<clear_all_charges/>", "", 0},
        {"<add_charges type=\"m\" amount=\"3\"/>", "true", 3},
    };
    for (const Step& step : steps) {
        // Restarting the counter checks each step by itself. Every operation sends exactly one
        // event, even a refused one that leaves the count alone, while the if_has queries send
        // none.
        chargeUpdates = 0;
        std::string action = step.action;
        if (std::string(step.taken).empty())
            runActions(action);
        else
            EXPECT_EQ(branch(action), step.taken) << action;
        EXPECT_EQ(charges().countOf("m").current, step.current) << action;
        EXPECT_EQ(chargeUpdates, action.find("if_has") == std::string::npos ? 1 : 0) << action;
    }
    EXPECT_EQ(charges().countOf("m").maximum, 4u) << "clearing keeps the maxima";
}

TEST_F(TokensChargesTest, ChargesReadAsWrittenAndShowInStrings)
{
    test::ParsedDocument element("<section><type name=\"m\" current=\"9\" maximum=\"4\"/><type current=\"1\"/>"
                                 "</section>");
    // Reading does not apply the maximum, so 9 of 4 is kept and shown. The add below, which has no
    // amount, is what cuts it to 4, and as the maximum is reached it takes the false branch.
    charges().read(element.get());
    EXPECT_EQ(charges().countOf("m").current, 9u) << "kept until the next operation";
    EXPECT_EQ(shownAfter("<set_number_charges type=\"m\"/>"), u"9");
    EXPECT_EQ(charges().countOf("").current, 1u);
    EXPECT_EQ(branch("<add_charges type=\"m\"/>"), "false");
    EXPECT_EQ(charges().countOf("m").current, 4u);

    resourceItems::InventoryItem::add("wand", new resourceItems::InventoryItem())->chargeCost = 1500;
    EXPECT_EQ(shownAfter("<set_number_charges item_cost=\"wand\" append=\"1\"/>"), u"Hello1,500");
    // An unknown item and a slot without a profile both show "0", not the sprite's own text.
    EXPECT_EQ(shownAfter("<set_number_charges item_cost=\"none\"/>"), u"0");
    EXPECT_EQ(shownAfter("<set_number_charges type=\"m\" slot=\"3\"/>"), u"0");

    // The output has the count of 4 left by the cut, not the 9 that was read, and a missing
    // maximum is written as 0.
    XmlWriter writer;
    writer.beginElement("section");
    charges().write(writer);
    writer.endElement();
    const OutputBuffer& buffer = writer.buffer();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.block(0)), buffer.blockBytes(0)),
              "<section>\n\t<type name=\"\" current=\"1\" maximum=\"0\"/>\n"
              "\t<type name=\"m\" current=\"4\" maximum=\"4\"/>\n</section>\n");
}

} // namespace
} // namespace kesto
