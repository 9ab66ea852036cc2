// The inventory display: the held items in marker slots, arrivals and
// departures animated one slot at a time by the items' own lists, paging,
// readiness by count and charge, and the queued lists.

#include "core/event.h"
#include "scene/sprites/marker_sprite.h"
#include "screen_items/inventory_display.h"
#include "state/charges_section.h"
#include "state/inventory_item.h"
#include "state/inventory_section.h"
#include "tests/screen_items/screen_item_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using resourceItems::InventoryItem;
using screenItems::InventoryDisplay;
using Marks = std::vector<std::string>;

// Tests inventory displays over marker slots in one room, with items held in the active profile's
// inventory. Items come from a registry shared by all tests, and the helpers define and hold them
// before or after a display is built: before means they are placed at once, after means they
// arrive with animation. Page actions are posted and take effect at the next dispatch, while the
// items' own lists need ticks to finish. Most checks read the markers' names or the marks left by
// those lists.
class InventoryDisplayTest : public test::ScreenItemScene {
protected:
    InventoryDisplayTest() { test::registerTestActions(); }
    // The item registry is not part of the scene, so it has to be emptied here or its items would
    // carry over to the next test.
    ~InventoryDisplayTest() override { InventoryItem::destroyAll(); }

    // Looked up anew on each call, so no pointer to a section is kept between steps.
    static profileSections::Inventory& inventory() { return *activeSection<profileSections::Inventory>(); }
    // A registered item of the name and group.
    static InventoryItem* define(const std::string& name, const std::string& group = "")
    {
        // An item that exists is returned as it is, and the group argument is then ignored. That
        // lets a test set up "i0" first and call hold afterwards without losing its lists.
        InventoryItem* item = InventoryItem::find(name);
        if (!item) {
            item = InventoryItem::add(name, new InventoryItem());
            item->group = group;
        }
        return item;
    }
    // Registered items "i0" ... of the group, held once each.
    static void hold(int count, const std::string& group = "")
    {
        for (int i = 0; i < count; ++i) {
            std::string name = "i" + std::to_string(i);
            define(name, group);
            inventory().add(name, 1);
        }
    }
    static MarkerSprite* addMarker(SpriteContainer* container, const std::string& name)
    {
        test::ParsedDocument element("<marker/>");
        auto* marker = new MarkerSprite(container, element.get(), Clock::get(""));
        marker->name = name;
        container->addSprite(marker, nullptr);
        return marker;
    }
    // Marker slots "slot0" ... with count texts "count0" ..., and the
    // display of the attributes over them.
    InventoryDisplay* display(int slotCount, const std::string& attributes)
    {
        std::string children;
        for (int i = 0; i < slotCount; ++i) {
            std::string index = std::to_string(i);
            // A second display in the same test shares the slots of the first. New markers and
            // texts are made only for names the room lacks, so markers and counts keep the same
            // index for the same slot.
            if (!room->findSprite("slot" + index)) {
                markers.push_back(addMarker(room, "slot" + index));
                counts.push_back(addString(room, ("count" + index).c_str(), "<string key=\"greeting\"/>"));
            }
            children += "<slot name=\"slot" + index + "\" count=\"count" + index + "\"/>";
        }
        return make<InventoryDisplay>(screenItems::createInventoryDisplay,
                                      "<inventory_display " + attributes + ">" + children + "</inventory_display>");
    }
    // The item names the markers show.
    std::vector<std::string> shownNames() const
    {
        std::vector<std::string> names;
        // A marker takes the name of the item it shows, or "empty_slot", so the names tell what is
        // on screen without looking at pictures.
        for (const MarkerSprite* marker : markers)
            names.push_back(marker->name);
        return names;
    }

    std::vector<MarkerSprite*> markers;
    std::vector<StringSprite*> counts;
};

TEST_F(InventoryDisplayTest, PagesMoveWithinTheItemsAtTheNextDispatch)
{
    InventoryDisplay* bag = display(4, "name=\"bag\"");
    InventoryDisplay* other = display(4, "name=\"other\"");
    hold(10);
    EXPECT_EQ(bag->items.size(), 10u);

    runActions("<next_inventory_page name=\"bag\" end=\"1\"/>");
    EXPECT_EQ(bag->pageStart, 0u) << "posted, not applied during the action";
    dispatch();
    // Ten items and four slots put the last page at 10 - 4 = 6, so it is full and not a remainder
    // of two.
    EXPECT_EQ(bag->pageStart, 6u);
    EXPECT_EQ(other->pageStart, 0u) << "addressed by name";
    runActions("<previous_inventory_page start=\"1\"/>");
    dispatch();
    EXPECT_EQ(bag->pageStart, 0u);

    struct Case {
        const char* action;
        std::uint32_t start;
    };
    // The moves build on each other. Without "slots" a move is a whole page of 4: 0 to 4, then 8
    // is held at 6, and 7 again at 6. Back 5 gives 1, back 4 stops at 0, forward 3 and 1 give 3
    // and 4, and back 8 stops at 0.
    const Case moves[] = {
        {"<next_inventory_page/>", 4},
        {"<next_inventory_page slots=\"4\"/>", 6},
        {"<next_inventory_page slots=\"1\"/>", 6},
        {"<previous_inventory_page slots=\"5\"/>", 1},
        {"<previous_inventory_page/>", 0},
        {"<next_inventory_page slots=\"3\"/>", 3},
        {"<next_inventory_page slots=\"1\"/>", 4},
        {"<previous_inventory_page slots=\"8\"/>", 0},
    };
    for (const Case& c : moves) {
        runActions(c.action);
        dispatch();
        EXPECT_EQ(bag->pageStart, c.start) << c.action;
    }

    // Both requests are handled in one dispatch in the order they were made, so the page saved is
    // the one after the move.
    runActions("<next_inventory_page end=\"1\"/><save_inventory_page name=\"bag\"/>");
    dispatch();
    EXPECT_EQ(bag->savedPageStart, 6u);
    // Five items remain after these removals, and the saved start of 6 lies past them. Restoring
    // holds it at 5 - 4 = 1.
    for (int i = 5; i < 10; ++i)
        inventory().remove("i" + std::to_string(i), 1, true);
    EXPECT_EQ(bag->items.size(), 5u);
    runActions("<restore_inventory_page/>");
    dispatch();
    EXPECT_EQ(bag->pageStart, 1u);
}

TEST_F(InventoryDisplayTest, AFewItemsNeverPageAwayFromTheStart)
{
    InventoryDisplay* bag = display(4, "name=\"bag\"");
    hold(3);
    // A saved page from a fuller time is planted here. With three items and four slots the highest
    // start would be 3 - 4, so the start must stop at 0 before an unsigned value wraps.
    bag->savedPageStart = 6;
    runActions("<next_inventory_page/><next_inventory_page end=\"1\"/>");
    dispatch();
    EXPECT_EQ(bag->pageStart, 0u);
    runActions("<restore_inventory_page/>");
    dispatch();
    EXPECT_EQ(bag->pageStart, 0u);
}

TEST_F(InventoryDisplayTest, KeepFullPullsThePageBackAsTheLastPageEmpties)
{
    hold(10);
    InventoryDisplay* bag = display(4, "keep_full=\"1\"");
    bag->pageStart = 6;
    // The page start was written directly, not through an action, so the layout has to be asked
    // for.
    bag->layout(false, false);
    EXPECT_EQ(shownNames(), (Marks{"i6", "i7", "i8", "i9"}));
    // Nine items allow a start of 5 and eight a start of 4, so each removal pulls the page back by
    // one and no slot is left empty.
    inventory().remove("i9", 1, true);
    inventory().remove("i8", 1, true);
    EXPECT_EQ(bag->pageStart, 4u) << "the last page stays full";
    EXPECT_EQ(shownNames(), (Marks{"i4", "i5", "i6", "i7"}));
}

TEST_F(InventoryDisplayTest, QueuedListsRunForTheVisibleSlotsOfTheGroup)
{
    room->actionLists["glow"] = test::listFromText("<test_mark tag=\"(sprite)\"/>");
    display(2, "name=\"bag\"");
    hold(3, "gems");
    inventory().add("i0", 0);
    // The slot is put in front, where it would take the first marker if unregistered items were
    // not passed over. Writing to the list directly tells no one, so the update event is fired by
    // hand below.
    inventory().slots.insert(inventory().slots.begin(), InventorySlot{"unregistered", 1});
    fireEvent<EventUpdateInventoryArgListType>();

    // The marks of the slots' runs, then the branch taken.
    auto queue = [this](const std::string& attributes) {
        runActions("<queue_inventory_action_list " + attributes + "><true><test_mark tag=\"true\"/></true>"
                   "<false><test_mark tag=\"false\"/></false></queue_inventory_action_list>",
                   Context{room, nullptr, nullptr});
        return test::takeMarks();
    };
    // Three gems are held but there are two slots, so i2 gets no run. The "true" branch follows
    // when at least one slot was reached.
    EXPECT_EQ(queue("action_list=\"glow\""), (Marks{"i0", "i1", "true"}))
        << "the visible slots of registered items only, reached through the slots";
    EXPECT_EQ(queue("action_list=\"glow\" inventory_group=\"gems\""), (Marks{"i0", "i1", "true"}));
    // A group without visible items, an unknown list and a missing list name all take the "false"
    // branch.
    EXPECT_EQ(queue("action_list=\"glow\" inventory_group=\"coins\""), (Marks{"false"}));
    EXPECT_EQ(queue("action_list=\"missing\""), (Marks{"false"}));
    EXPECT_EQ(queue(""), (Marks{"false"}));
}

TEST_F(InventoryDisplayTest, ArrivalsAndDeparturesAnimateOneSlotAtATime)
{
    test::TestSprite* picture = addSprite(room, "picture");
    for (int i = 0; i < 4; ++i) {
        InventoryItem* item = define("i" + std::to_string(i));
        item->enabled = picture;
        // Each stage of an item leaves its own mark. The two lists that animate also wait, so the
        // test can look at the display while an arrival or departure is still under way.
        item->setDisplay = test::listFromText("<test_mark tag=\"set (sprite)\"/>");
        item->createDisplay = test::listFromText("<test_mark tag=\"create (sprite)\"/><test_wait runs=\"2\"/>");
        item->destroyDisplay = test::listFromText("<test_mark tag=\"destroy (sprite)\"/><test_wait runs=\"2\"/>");
        item->clearDisplay = test::listFromText("<test_mark tag=\"clear (sprite)\"/>");
    }
    hold(3);
    markList("display next");
    // The items are held before the display exists, so they are shown at once with their set lists
    // and without their create lists.
    InventoryDisplay* bag = display(4, "next=\"picture\" display_next=\"display next\"");
    EXPECT_EQ(shownNames(), (Marks{"i0", "i1", "i2", "empty_slot"}));
    EXPECT_EQ(takeMarks(), (Marks{"set i0", "set i1", "set i2"})) << "placed statically, no page offered";
    EXPECT_EQ(markers[0]->marked, picture);
    EXPECT_EQ(markers[3]->marked, nullptr);
    // Three items fit into four slots, so there is no next page and its sprite is switched off.
    EXPECT_FALSE(picture->enabled) << "the next-page sprite";

    // With the display in place, a new item runs its set list and then its create list, and the
    // display counts as animating until that ends.
    inventory().add("i3", 1);
    EXPECT_EQ(takeMarks(), (Marks{"set i3", "create i3"}));
    EXPECT_TRUE(bag->animationPending);
    tick(3);
    EXPECT_FALSE(bag->animationPending);
    EXPECT_EQ(takeMarks(), (Marks{"clear i3", "set i3"})) << "cleared and shown again statically";
    EXPECT_EQ(shownNames(), (Marks{"i0", "i1", "i2", "i3"}));

    inventory().remove("i1", 1, true);
    EXPECT_EQ(takeMarks(), (Marks{"destroy i1"}));
    EXPECT_EQ(shownNames(), (Marks{"i0", "i1", "i2", "i3"})) << "the slot keeps the item while it goes";
    tick(3);
    // Once i1 has gone, the items behind it move up slot by slot: i2 is set in the second slot and
    // cleared from the third, then i3 likewise, and the last slot ends empty. The first slot lies
    // before the gap and is not touched.
    EXPECT_EQ(takeMarks(), (Marks{"clear i1", "set i2", "clear i2", "set i3", "clear i3"}));
    EXPECT_EQ(shownNames(), (Marks{"i0", "i2", "i3", "empty_slot"}));
    EXPECT_EQ(bag->positions, (Marks{"i0", "i2", "i3"}));
}

TEST_F(InventoryDisplayTest, ADisplayDestroyedMidAnimationIsNotCalledBack)
{
    // The wait keeps the arrival running until after the display is deleted.
    define("i0")->createDisplay = test::listFromText("<test_wait runs=\"3\"/>");
    InventoryDisplay* gone = display(1, "");
    inventory().add("i0", 1);
    ASSERT_TRUE(gone->animationPending);
    delete gone;
    EXPECT_FALSE(ownerHasRuns(gone)) << "its arrival went with it";
    // Five ticks are more than the wait of three, so a run that had survived would have ended and
    // called back by now.
    tick(5);
    EXPECT_EQ(markers[0]->name, "i0") << "no callback reset the slot";
}

TEST_F(InventoryDisplayTest, ChargedItemsAreReadyWhileTheirChargeCoversTheCost)
{
    test::TestSprite* lit = addSprite(room, "lit");
    test::TestSprite* dark = addSprite(room, "dark");
    InventoryItem* wand = define("wand");
    wand->charged = true;
    wand->chargeType = "mana";
    // The cost of 3 lies between the 2 charges given first and the 3 reached later, so the item
    // starts unready and the next single charge tips it.
    wand->chargeCost = 3;
    wand->enabled = lit;
    wand->disabled = dark;
    wand->ready = test::listFromText("<test_mark tag=\"ready (sprite)\"/>");
    wand->unready = test::listFromText("<test_mark tag=\"unready (sprite)\"/>");
    inventory().add("wand", 1);
    auto& charges = *activeSection<profileSections::Charges>();
    charges.setMaximum(10, "mana");
    charges.add(2, "mana");

    display(1, "show_charged=\"1\"");
    EXPECT_EQ(markers[0]->name, "wand");
    EXPECT_FALSE(markers[0]->enabled);
    EXPECT_EQ(markers[0]->marked, dark);
    EXPECT_EQ(takeMarks(), (Marks{"unready wand"}));

    // A charge equal to the cost is enough. The slot changes during the call, without a tick or a
    // dispatch.
    charges.add(1, "mana");
    EXPECT_TRUE(markers[0]->enabled);
    EXPECT_EQ(markers[0]->marked, lit);
    charges.add(1, "mana");
    // The marks cover both additions: going from 3 to 4 charges does not change readiness, so the
    // ready list does not run a second time.
    EXPECT_EQ(takeMarks(), (Marks{"ready wand"})) << "once";
}

TEST_F(InventoryDisplayTest, CountsShowFromTwoUnlessTheItemAlwaysShowsIt)
{
    define("coin")->alwaysShowCount = false;
    define("key")->alwaysShowCount = true;
    inventory().add("coin", 1);
    inventory().add("key", 1);
    display(2, "");
    EXPECT_FALSE(counts[0]->visible);
    EXPECT_TRUE(counts[1]->visible);
    EXPECT_FALSE(counts[0]->showEntryText);
    // The coin goes from 1 to 1,234, which brings its text into view and also shows the thousands
    // separator.
    inventory().add("coin", 1233);
    EXPECT_TRUE(counts[0]->visible);
    EXPECT_EQ(shown(counts[0]), u"1,234");
}

TEST_F(InventoryDisplayTest, FiltersChooseTheListedItems)
{
    define("gem", "stones");
    define("rock", "stones");
    define("wand")->charged = true;
    define("coin");
    inventory().add("gem", 1);
    inventory().add("wand", 1);
    inventory().add("coin", 1);
    // The rock is listed with a count of zero, and the ghost is held but never registered. Each
    // should appear only if its filter allows it; for the ghost none does.
    inventory().add("rock", 0);
    inventory().add("ghost", 1);
    struct Case {
        const char* attributes;
        Marks items;
    };
    // Items keep the order in which they were added unless reversed. Charged items are left out by
    // default, show_charged alone leaves out the regular ones, and both flags together list all
    // three held items. A count of zero needs show_empty.
    const Case cases[] = {
        {"", {"gem", "coin"}},
        {"reverse=\"1\"", {"coin", "gem"}},
        {"show_charged=\"1\"", {"wand"}},
        {"show_charged=\"1\" show_regular=\"1\"", {"gem", "wand", "coin"}},
        {"group=\"stones\"", {"gem"}},
        {"group=\"stones\" show_empty=\"1\"", {"gem", "rock"}},
    };
    // The displays have no slots at all, since the list of items is chosen independently of how
    // many can be shown.
    for (const Case& c : cases)
        EXPECT_EQ(display(0, c.attributes)->items, c.items) << c.attributes;
}

} // namespace
} // namespace kesto
