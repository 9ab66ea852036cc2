// Inventory item definitions read from resource elements, the "inventory"
// and "inventory_limits" sections, and the inventory actions on the active
// profile.

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/event.h"
#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "state/charges_section.h"
#include "state/inventory_item.h"
#include "state/inventory_limits_section.h"
#include "state/inventory_section.h"
#include "state/tokens_section.h"
#include "tests/state/state_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using profileSections::Inventory;
using resourceItems::InventoryItem;
using Slots = std::vector<std::pair<std::string, std::uint32_t>>;

// Runs actions against the room and counts the inventory update events they fire, so a test can
// check both what is held and whether listeners were told.
class InventoryTest : public test::StateActionScene {
protected:
    InventoryTest()
    {
        connectInventoryItemHooks();
        updates_ = Event<EventUpdateInventoryArgListType>::connect(
            [this](const EventUpdateInventoryArgListType&) { ++inventoryUpdates; });
    }
    ~InventoryTest() override
    {
        // The handler captures this, so it must be disconnected before the fixture goes away. The
        // item definitions are shared by the whole process and are destroyed so that the next test
        // starts with none.
        Event<EventUpdateInventoryArgListType>::disconnect(updates_);
        InventoryItem::destroyAll();
    }

    // Walks the resource elements of the text as the room's document would.
    void define(const std::string& items)
    {
        // The wrapper gives the items a single root element. The ASSERT below returns only from
        // this helper, not from the test that called it.
        test::ParsedDocument document("<gamedata>" + items + "</gamedata>");
        ASSERT_NE(document.get(), nullptr);
        for (const XmlElement* child = document.get()->firstChild; child; child = child->nextSibling) {
            // Each element gets a fresh slot, so nothing is carried from one to the next through
            // it; defaults reach later items by another way.
            void* slot = nullptr;
            resourceItemRegistry().begin(child, room, nullptr, &slot);
        }
    }
    // Dereferences the section unchecked, so a profile must be active when this is called.
    static Inventory& inventory() { return *activeSection<Inventory>(); }
    // Copies the slots in their held order, with those of count 0 included, so comparisons also
    // catch a slot that moved or stayed behind empty.
    static Slots slots()
    {
        Slots held;
        for (const InventorySlot& slot : inventory().slots)
            held.emplace_back(slot.name, slot.count);
        return held;
    }
    // The section writes only its content, so an enclosing element is opened here. The output lies
    // in separate blocks, which are joined in order to get the whole text.
    static std::string written(ProfileSection& section)
    {
        XmlWriter writer;
        writer.beginElement("section");
        section.write(writer);
        writer.endElement();
        std::string text;
        const OutputBuffer& buffer = writer.buffer();
        for (std::size_t block = 0; block < buffer.blockCount(); ++block)
            text.append(reinterpret_cast<const char*>(buffer.block(block)), buffer.blockBytes(block));
        return text;
    }

    // Only ever counts up; a test sets it to 0 before the step it wants to measure.
    int inventoryUpdates = 0;

private:
    // The number returned by connect, which disconnect needs to find the handler again.
    int updates_ = 0;
};

TEST_F(InventoryTest, LimitsDecideWhetherOneMoreFitsAndTheWholeAmountGoesIn)
{
    define("<inventory_item name=\"three\" limit=\"3\"/><inventory_item name=\"none\" limit=\"0\"/>"
           "<inventory_item name=\"minus\" limit=\"-1\"/><inventory_item name=\"free\"/>");
    // A limit of -1 in the text reads as no limit, the same as leaving the attribute out.
    EXPECT_EQ(InventoryItem::find("minus")->limit, InventoryItem::kNoLimit);
    EXPECT_EQ(InventoryItem::find("free")->limit, InventoryItem::kNoLimit) << "absent, with no default";

    runActions("<add_inventory_item item=\"three\" amount=\"2\"/>");
    EXPECT_EQ(inventoryUpdates, 1);
    // The limit is compared with what is held before the add, not with the result: 2 is below 3,
    // so the add is allowed and the count becomes 2 + 5 = 7.
    runActions("<add_inventory_item item=\"three\" amount=\"5\"/>");
    EXPECT_EQ(slots(), (Slots{{"three", 7}})) << "held twice, one more fits, and all five go in";

    // Exactly at the limit, 3 of 3, not even one more fits.
    inventory().slots[0].count = 3;
    inventoryUpdates = 0;
    EXPECT_FALSE(inventory().canAdd("three"));
    runActions("<add_inventory_item item=\"three\"/>");
    EXPECT_EQ(slots(), (Slots{{"three", 3}}));
    EXPECT_EQ(inventoryUpdates, 0) << "a refused add fires nothing";

    // A limit of 0 refuses the first piece, and a name without a definition is refused too. The
    // large amount for "minus" still fits in an unsigned 32-bit count, whose highest value is
    // 4294967295.
    runActions("<add_inventory_item item=\"none\"/><add_inventory_item item=\"unknown\"/>"
               "<add_inventory_item item=\"minus\" amount=\"4000000000\"/><add_inventory_item item=\"free\"/>");
    EXPECT_EQ(slots(), (Slots{{"three", 3}, {"minus", 4000000000u}, {"free", 1}}));
    EXPECT_EQ(branch("<if_can_add_inventory_item item=\"none\"/>"), "false");
    EXPECT_EQ(branch("<if_can_add_inventory_item item=\"minus\"/>"), "true");
}

TEST_F(InventoryTest, ItemsResolveTheirReferencesOnceAndFallBackOnTheDefaults)
{
    // The sprites and the action list must exist before the items are defined, because the items
    // look up their references in the room while they are read.
    Sprite* star = addString(room, "star", "<string/>");
    Sprite* glow = addString(room, "glow", "<string/>");
    room->actionLists["shine"] = test::listFromText("");
    // Order matters here: a default applies to the items after it, and a later default replaces
    // the earlier one as a whole. So star and ruby take price 5 and the group, while coin takes
    // only the limit of 2.
    define("<inventory_default price=\"5\" group=\"(layer)_gems\" set_display=\"shine\"/>"
           "<inventory_item name=\"star\"/>"
           "<inventory_item name=\"ruby\" enabled=\"glow\" charge_type=\"(sprite)_power\" charged=\"2\"/>"
           "<inventory_default limit=\"2\"/>"
           "<inventory_item name=\"coin\"/>"
           "<inventory_item limit=\"9\"/>");
    // Kept to the end of the test, where it must still point at the old definition after a second
    // "star" has been read.
    const InventoryItem* first = InventoryItem::find("star");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->enabled, star) << "no picture given: the sprite named like the item";
    EXPECT_EQ(first->disabled, star);
    EXPECT_EQ(first->price, 5u);
    // The "(layer)" in the default's group becomes the name of the container being loaded, giving
    // "room_gems".
    EXPECT_EQ(first->group, "room_gems");
    EXPECT_TRUE(first->setDisplay == room->actionLists["shine"]) << "resolved in the loading container";
    const InventoryItem* ruby = InventoryItem::find("ruby");
    EXPECT_EQ(ruby->enabled, glow);
    // Only the enabled picture was given; it is not used for the disabled one as well.
    EXPECT_EQ(ruby->disabled, nullptr);
    // Here "(sprite)" stands for the item's own name, so each item can have a charge type of its
    // own.
    EXPECT_EQ(ruby->chargeType, "ruby_power");
    // Any doubt about the value 2 is settled here: the flag reads it as true, not just 1.
    EXPECT_TRUE(ruby->charged);
    const InventoryItem* coin = InventoryItem::find("coin");
    EXPECT_EQ(coin->price, 0u) << "a later default without price resets it";
    EXPECT_EQ(coin->group, "");
    EXPECT_EQ(coin->limit, 2u);
    // Holds the limit as defined, apart from the current limit, which a profile can change.
    EXPECT_EQ(coin->defaultLimit, 2u);
    EXPECT_EQ(InventoryItem::find(""), nullptr) << "an item without a name is skipped";

    EXPECT_EQ(branch("<if_exists item=\"star\"/>"), "true");
    EXPECT_EQ(branch("<if_exists item=\"x\"/>"), "false");
    define("<inventory_item name=\"x\" price=\"1\"/><inventory_item name=\"star\" price=\"8\"/>");
    EXPECT_EQ(branch("<if_exists item=\"x\"/>"), "true");
    // Lookup by name moves to the new definition, but pointers taken earlier keep the old values,
    // such as price 5.
    EXPECT_EQ(InventoryItem::find("star")->price, 8u) << "the later item of a name takes its place";
    EXPECT_EQ(first->price, 5u) << "the earlier definition stays alive";
}

TEST_F(InventoryTest, APictureThatIsDestroyedIsForgotten)
{
    Sprite* star = addString(room, "star", "<string/>");
    define("<inventory_item name=\"star\"/>");
    // The sprite is taken out of the room before it is deleted, so the room keeps no pointer to
    // freed memory. The item had found it by name for both its pictures, so both pointers must
    // become null.
    room->removeSprite(star);
    delete star;
    EXPECT_EQ(InventoryItem::find("star")->enabled, nullptr);
    EXPECT_EQ(InventoryItem::find("star")->disabled, nullptr);
}

TEST_F(InventoryTest, RemoveTakesNoMoreThanIsHeldAndCompressesUnlessTold)
{
    define("<inventory_item name=\"a\"/><inventory_item name=\"b\"/><inventory_item name=\"c\"/>");
    // Each case gives the action, the slots expected afterwards and the number of update events.
    struct Case {
        const char* action;
        Slots after;
        int updates;
    };
    // Taking the last piece erases the slot, while compress="0" leaves it with count 0. Asking for
    // 3 of 2 held takes nothing at all and fires nothing, where all="1" takes both. Removing an
    // item that is not held is also silent.
    const Case cases[] = {
        {"<remove_inventory_item item=\"a\"/>", {{"b", 2}, {"c", 1}}, 1},
        {"<remove_inventory_item item=\"a\" compress=\"0\"/>", {{"a", 0}, {"b", 2}, {"c", 1}}, 1},
        {"<remove_inventory_item item=\"b\" amount=\"3\"/>", {{"a", 1}, {"b", 2}, {"c", 1}}, 0},
        {"<remove_inventory_item item=\"b\" all=\"1\"/>", {{"a", 1}, {"c", 1}}, 1},
        {"<remove_inventory_item item=\"d\" all=\"1\"/>", {{"a", 1}, {"b", 2}, {"c", 1}}, 0},
        {"<remove_inventory_item item=\"b\" compress=\"0\"/>", {{"a", 1}, {"b", 1}, {"c", 1}}, 1},
    };
    for (const Case& c : cases) {
        // Slots and counter are reset for each case, so no row depends on the one before it.
        inventory().slots = {{"a", 1}, {"b", 2}, {"c", 1}};
        inventoryUpdates = 0;
        runActions(c.action);
        EXPECT_EQ(slots(), c.after) << c.action;
        EXPECT_EQ(inventoryUpdates, c.updates) << c.action;
    }
}

TEST_F(InventoryTest, ReplaceKeepsTheSlotAndPaysBeforeItLooks)
{
    define("<inventory_item name=\"sword\" group=\"weapon\" price=\"4\"/>"
           "<inventory_item name=\"axe\" group=\"weapon\" price=\"6\"/><inventory_item name=\"key\"/>");
    // Besides slots and events, each case names the tokens spent, since payment and replacement
    // can happen apart from each other.
    struct Case {
        const char* action;
        Slots after;
        int updates;
        std::uint32_t spent;
    };
    // A replaced slot keeps its position but starts at count 1, so three keys become one axe. If
    // the current item is not held, add_if_new appends the new one. With group_replace the axe
    // takes the sword's slot, both being weapons, and the keys stay. The "gone" case spends 6
    // tokens although no slot changes, because payment comes first.
    const Case cases[] = {
        {"<replace_inventory_item current=\"key\" new=\"axe\"/>", {{"axe", 1}, {"sword", 2}}, 1, 0},
        {"<replace_inventory_item current=\"axe\" new=\"sword\"/>", {{"key", 3}, {"sword", 2}}, 0, 0},
        {"<replace_inventory_item current=\"\" new=\"axe\" add_if_new=\"1\"/>",
         {{"key", 3}, {"sword", 2}, {"axe", 1}}, 1, 0},
        {"<replace_inventory_item current=\"key\" new=\"axe\" group_replace=\"1\"/>", {{"key", 3}, {"axe", 1}}, 1, 0},
        {"<replace_inventory_item current=\"gone\" new=\"axe\" pay=\"1\"/>", {{"key", 3}, {"sword", 2}}, 0, 6},
        {"<replace_inventory_item current=\"sword\" new=\"axe\" pay=\"1\" add_if_new=\"1\"/>",
         {{"key", 3}, {"axe", 1}}, 1, 6},
    };
    for (const Case& c : cases) {
        inventory().slots = {{"key", 3}, {"sword", 2}};
        *activeSection<profileSections::Tokens>() = profileSections::Tokens{};
        // Gives 10 tokens of the type with the empty name, enough for the axe's price of 6.
        activeSection<profileSections::Tokens>()->types[""].total = 10;
        inventoryUpdates = 0;
        runActions(c.action);
        EXPECT_EQ(slots(), c.after) << c.action;
        EXPECT_EQ(inventoryUpdates, c.updates) << c.action;
        EXPECT_EQ(activeSection<profileSections::Tokens>()->spent, c.spent) << c.action;
    }
    // With 7 of 10 spent, 3 are left. A payment that fails stops the action before the slots are
    // touched, and the spent count stays as it was.
    activeSection<profileSections::Tokens>()->spent = 7;
    inventory().slots = {{"sword", 1}};
    runActions("<replace_inventory_item current=\"sword\" new=\"axe\" pay=\"1\"/>");
    EXPECT_EQ(slots(), (Slots{{"sword", 1}})) << "3 available tokens do not pay 6";
    EXPECT_EQ(activeSection<profileSections::Tokens>()->spent, 7u);
}

TEST_F(InventoryTest, PricesFollowTheirModifiersAndBuyingNeedsTheWholeCost)
{
    define("<inventory_item name=\"lamp\" price=\"100\"/><inventory_item name=\"rope\" price=\"10\"/>");
    struct Case {
        const char* modifier;
        std::uint32_t price;
    };
    // Each modifier replaces the one before and works on the defined price of 100, so the empty
    // one brings back 100 right after "=-5". Results below zero become 0: 100 - 150 and 100 / -2
    // both end there.
    for (Case c : {Case{"*0.5", 50}, Case{"-150", 0}, Case{"=-5", 0}, Case{"", 100}, Case{"/-2", 0}}) {
        runActions("<modify_inventory_item_price item=\"lamp\" modifier=\"" + std::string(c.modifier) + "\"/>");
        EXPECT_EQ(inventory().price("lamp", true), c.price) << c.modifier;
        // With false as second argument the price is the defined one, whatever modifier is set.
        EXPECT_EQ(inventory().price("lamp", false), 100u);
    }
    runActions("<modify_inventory_item_price item=\"lamp\" price=\"+1\"/>");
    EXPECT_EQ(inventory().price("lamp", true), 101u) << "\"price\" serves when \"modifier\" is absent";
    // An item without a definition costs 0 here instead of failing.
    EXPECT_EQ(inventory().price("none", true), 0u);

    auto& tokens = *activeSection<profileSections::Tokens>();
    // Three ropes cost 30, so 29 tokens buy none of them: the purchase is not cut down to the two
    // that could be paid.
    tokens.types[""].total = 29;
    runActions("<add_inventory_item item=\"rope\" pay=\"1\" amount=\"3\"/>");
    EXPECT_TRUE(slots().empty());
    EXPECT_EQ(tokens.spent, 0u);
    tokens.types[""].total = 30;
    runActions("<add_inventory_item item=\"rope\" pay=\"1\" amount=\"3\"/>");
    EXPECT_EQ(slots(), (Slots{{"rope", 3}}));
    EXPECT_EQ(tokens.spent, 30u);
    // The cost would be 429496730 * 10 = 4294967300, which is 4 more than 2^32; the 30 tokens are
    // already spent at this point, and the ropes stay at 3.
    runActions("<add_inventory_item item=\"rope\" pay=\"1\" amount=\"429496730\"/>");
    EXPECT_EQ(slots(), (Slots{{"rope", 3}})) << "a cost beyond 32 bits does not wrap to a few tokens";
}

TEST_F(InventoryTest, ConditionsOnModifiersAndHeldItems)
{
    define("<inventory_item name=\"gem\" group=\"stones\"/>");
    // "loose" is held without having a definition, to show that counting by name needs none.
    inventory().slots = {{"gem", 2}, {"loose", 5}};
    // The modifiers are set directly in the section, for names that are neither defined nor held.
    inventory().priceModifiers["minus"].parse("-3");
    inventory().priceModifiers["times"].parse("*-2");
    struct Case {
        const char* condition;
        const char* taken;
    };
    // A missing operation means the same as "any". "*-" also asks for a negative operand, which
    // "*-2" has, and text left over after the sign makes the match fail. Amounts are minimums, so
    // 0 is met even by an absent item. A group adds up its items' counts, and the empty group
    // matches nothing, although "loose" has no group.
    const Case cases[] = {
        {"<if_has_price_modifier item=\"minus\" operation=\"+\"/>", "false"},
        {"<if_has_price_modifier item=\"minus\" operation=\"any\"/>", "true"},
        {"<if_has_price_modifier item=\"minus\"/>", "true"},
        {"<if_has_price_modifier item=\"times\" operation=\"*\"/>", "true"},
        {"<if_has_price_modifier item=\"times\" operation=\"*-\"/>", "true"},
        {"<if_has_price_modifier item=\"times\" operation=\"*-x\"/>", "false"},
        {"<if_has_price_modifier item=\"plain\"/>", "false"},
        {"<if_has_inventory_item item=\"absent\" amount=\"0\"/>", "true"},
        {"<if_has_inventory_item item=\"gem\" amount=\"2\"/>", "true"},
        {"<if_has_inventory_item item=\"gem\" amount=\"3\"/>", "false"},
        {"<if_has_inventory_item item=\"loose\" amount=\"5\"/>", "true"},
        {"<if_has_inventory_item group=\"stones\" amount=\"2\"/>", "true"},
        {"<if_has_inventory_item group=\"stones\" amount=\"3\"/>", "false"},
        {"<if_has_inventory_item group=\"\"/>", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(branch(c.condition), c.taken) << c.condition;
}

TEST_F(InventoryTest, UsingAChargedItemSpendsItsChargesOrTakesTheFalseList)
{
    define("<inventory_item name=\"wand\" charged=\"1\" charge_type=\"magic\" charge_cost=\"2\"/>"
           "<inventory_item name=\"stick\" charge_type=\"magic\"/>");
    // A reference into the section, so the checks below see what the actions change without
    // looking it up again.
    auto& magic = activeSection<profileSections::Charges>()->countOf("magic");
    magic = ChargeCount{3, 5};
    // The first use costs 2 of the 3 charges and leaves 1. The second finds 1 where 2 are needed,
    // so it takes the false list and spends nothing.
    EXPECT_EQ(branch("<use_inventory_item item=\"wand\"/>"), "true");
    EXPECT_EQ(magic.current, 1u);
    EXPECT_EQ(branch("<use_inventory_item item=\"wand\"/>"), "false");
    EXPECT_EQ(magic.current, 1u);
    // Having a charge type is not enough; the item must also be marked as charged.
    EXPECT_EQ(branch("<use_inventory_item item=\"stick\"/>"), "false") << "not charged";
    EXPECT_EQ(branch("<use_inventory_item item=\"none\"/>"), "false");
}

TEST_F(InventoryTest, LimitsBelongToTheActiveProfileAndOnlyChangedOnesAreSaved)
{
    define("<inventory_item name=\"bag\" limit=\"5\"/><inventory_item name=\"box\" limit=\"1\"/>");
    ASSERT_TRUE(ProfileManager::addProfile(0, u"A"));
    ASSERT_TRUE(ProfileManager::addProfile(1, u"B"));
    // The entry is written before the profile is active; activating it is what carries the 2 over
    // to the item's current limit.
    profileSection<profileSections::InventoryLimits>(0)->limits["bag"] = 2;
    ProfileManager::setActiveProfile(0);
    EXPECT_EQ(InventoryItem::find("bag")->limit, 2u);
    ProfileManager::setActiveProfile(1);
    // On a switch, items without an entry go back to their defined limit, so A's 2 does not leak
    // into B.
    EXPECT_EQ(InventoryItem::find("bag")->limit, 5u) << "B has no entry";
    ProfileManager::setActiveProfile(0);
    EXPECT_EQ(InventoryItem::find("bag")->limit, 2u);

    ProfileManager::resetProfile(1);
    EXPECT_EQ(InventoryItem::find("bag")->limit, 2u) << "resetting another profile leaves the active limits";
    // The second action names an undefined item and must leave no entry in the saved text.
    runActions("<set_item_limit item=\"box\" limit=\"4\"/><set_item_limit item=\"none\"/>");
    // Capture collects the current limits that differ from the defined ones: bag has 2 instead of
    // 5 and box 4 instead of 1. The section is a map, so entries are written in order of name.
    activeProfile()->captureSections();
    auto* limits = activeSection<profileSections::InventoryLimits>();
    EXPECT_EQ(written(*limits), "<section>\n\t<item name=\"bag\" limit=\"2\"/>\n\t<item name=\"box\" limit=\"4\"/>\n"
                                "</section>\n");
    // Box is back at its defined limit of 1, so the next capture drops its entry instead of
    // keeping an old 4.
    runActions("<restore_item_limit item=\"box\"/>");
    limits->capture();
    EXPECT_EQ(written(*limits), "<section>\n\t<item name=\"bag\" limit=\"2\"/>\n</section>\n");

    ProfileManager::resetProfile(0);
    EXPECT_EQ(InventoryItem::find("bag")->limit, 5u) << "the active profile's reset gives the defaults back";
}

TEST_F(InventoryTest, SectionsWriteTheirItemsAndReadThemBackEscaped)
{
    // The modifiers element is written even when empty, while no item elements appear.
    EXPECT_EQ(written(inventory()), "<section>\n\t<modifiers/>\n</section>\n");
    // The first name holds the five characters that XML escapes, and the second slot has count 0,
    // which is saved like any other.
    inventory().slots = {{"a\"&'<>", 2}, {"b", 0}};
    inventory().priceModifiers["half"].parse("*0.5");
    inventory().priceModifiers["plain"].parse("");
    std::string text = written(inventory());
    EXPECT_EQ(text, "<section>\n\t<item name=\"a&quot;&amp;&apos;&lt;&gt;\" count=\"2\"/>\n"
                    "\t<item name=\"b\" count=\"0\"/>\n"
                    "\t<modifiers>\n\t\t<item name=\"half\" price_modifier=\"*0.5\"/>\n"
                    "\t\t<item name=\"plain\" price_modifier=\"\"/>\n\t</modifiers>\n</section>\n");
    // Reading back the text just written must give the raw name again, not the escaped one.
    test::ParsedDocument element(text);
    Inventory back;
    back.read(element.get());
    ASSERT_EQ(back.slots.size(), 2u);
    EXPECT_EQ(back.slots[0].name, "a\"&'<>");
    EXPECT_EQ(back.slots[0].count, 2u);
    EXPECT_EQ(back.priceModifier("half").operation, kModifierMultiply);
    EXPECT_EQ(back.priceModifier("half").operand, 0.5f);
    // An empty modifier is a real entry that leaves the price as it is, and it survives the round
    // trip.
    EXPECT_EQ(back.priceModifier("plain").operation, kModifierKeep);

    // Inside modifiers the element's name does not matter, only its name attribute, so "any" is
    // read like "item". Directly in the section only "item" elements count.
    test::ParsedDocument odd("<section><item count=\"4\"/><item name=\"x\"/><other name=\"y\"/>"
                             "<modifiers><any name=\"z\" price_modifier=\"+2\"/><any price_modifier=\"+1\"/>"
                             "</modifiers></section>");
    Inventory read;
    read.read(odd.get());
    ASSERT_EQ(read.slots.size(), 1u) << "an item without a name and other elements are skipped";
    // A missing count reads as 0, and the slot is still kept.
    EXPECT_EQ(read.slots[0].count, 0u);
    EXPECT_EQ(read.priceModifiers.size(), 1u);
    EXPECT_EQ(read.priceModifier("z").operation, kModifierAdd);

    // Here every element with a name is taken, whatever the element is called. Without a limit it
    // reads as 0, and the one without a name is skipped.
    test::ParsedDocument limitsText("<section><item name=\"&lt;a&gt;\" limit=\"3\"/><x name=\"b\"/><y limit=\"1\"/>"
                                    "</section>");
    profileSections::InventoryLimits limits;
    limits.read(limitsText.get());
    EXPECT_EQ(limits.limits, (std::map<std::string, std::uint32_t>{{"<a>", 3}, {"b", 0}}));
}

} // namespace
} // namespace kesto
