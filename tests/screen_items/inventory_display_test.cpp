// The inventory display's paging and queueing: the page actions post their
// requests for the next dispatch, and the display moves within its items.

#include "core/deferred_call_queue.h"
#include "screen_items/inventory_display.h"
#include "state/inventory_item.h"
#include "state/inventory_section.h"
#include "tests/state/state_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using resourceItems::InventoryItem;

class InventoryDisplayTest : public test::StateActionScene {
protected:
    ~InventoryDisplayTest() override { InventoryItem::destroyAll(); }

    // Registered items "i0" ... of the group, held once each.
    static void hold(int count, const std::string& group = "")
    {
        for (int i = 0; i < count; ++i) {
            std::string name = "i" + std::to_string(i);
            if (!InventoryItem::find(name))
                InventoryItem::add(name, new InventoryItem())->group = group;
            activeSection<profileSections::Inventory>()->add(name, 1);
        }
    }
    std::vector<Sprite*> slotSprites(int count)
    {
        std::vector<Sprite*> sprites;
        for (int i = 0; i < count; ++i)
            sprites.push_back(addString(room, ("slot" + std::to_string(i)).c_str(), "<string/>"));
        return sprites;
    }
    static void dispatch() { DeferredCallQueue::instance().run(); }
};

TEST_F(InventoryDisplayTest, PagesMoveWithinTheItemsAtTheNextDispatch)
{
    screenItems::InventoryDisplay bag("bag", room, slotSprites(4));
    screenItems::InventoryDisplay other("other", room, slotSprites(4));
    hold(10);
    EXPECT_EQ(bag.itemCount(), 10u);

    runActions("<next_inventory_page name=\"bag\" end=\"1\"/>");
    EXPECT_EQ(bag.first, 0u) << "posted, not applied during the action";
    dispatch();
    EXPECT_EQ(bag.first, 6u);
    EXPECT_EQ(other.first, 0u) << "addressed by name";
    runActions("<previous_inventory_page start=\"1\"/>");
    dispatch();
    EXPECT_EQ(bag.first, 0u);

    struct Case {
        const char* action;
        std::uint32_t first;
    };
    const Case moves[] = {
        {"<next_inventory_page/>", 4},        {"<next_inventory_page/>", 6},
        {"<next_inventory_page slots=\"1\"/>", 6}, {"<previous_inventory_page slots=\"5\"/>", 1},
        {"<previous_inventory_page/>", 0},    {"<next_inventory_page slots=\"3\"/>", 3},
    };
    for (const Case& c : moves) {
        runActions(c.action);
        dispatch();
        EXPECT_EQ(bag.first, c.first) << c.action;
    }

    runActions("<next_inventory_page end=\"1\"/><save_inventory_page name=\"bag\"/>");
    dispatch();
    EXPECT_EQ(bag.savedFirst, 6u);
    for (int i = 5; i < 10; ++i)
        activeSection<profileSections::Inventory>()->remove("i" + std::to_string(i), 1, true);
    EXPECT_EQ(bag.itemCount(), 5u);
    runActions("<restore_inventory_page/>");
    dispatch();
    EXPECT_EQ(bag.first, 1u);
}

TEST_F(InventoryDisplayTest, AFewItemsNeverPageAwayFromTheStart)
{
    screenItems::InventoryDisplay bag("bag", room, slotSprites(4));
    hold(3);
    bag.savedFirst = 6;
    runActions("<next_inventory_page/><next_inventory_page end=\"1\"/>");
    dispatch();
    EXPECT_EQ(bag.first, 0u);
    runActions("<restore_inventory_page/>");
    dispatch();
    EXPECT_EQ(bag.first, 0u);
}

TEST_F(InventoryDisplayTest, QueuedListsRunForTheVisibleSlotsOfTheGroup)
{
    test::registerTestActions();
    room->actionLists["glow"] = test::listFromText("<test_mark tag=\"(sprite)\"/>");
    screenItems::InventoryDisplay bag("bag", room, slotSprites(2));
    hold(3, "gems");
    activeSection<profileSections::Inventory>()->add("i0", 0);
    activeSection<profileSections::Inventory>()->slots.insert(
        activeSection<profileSections::Inventory>()->slots.begin(), InventorySlot{"unregistered", 1});
    bag.rebuild();

    // The marks of the slots' runs, then the branch taken.
    auto queue = [this](const std::string& attributes) {
        runActions("<queue_inventory_action_list " + attributes + "><true><test_mark tag=\"true\"/></true>"
                   "<false><test_mark tag=\"false\"/></false></queue_inventory_action_list>",
                   Context{room, nullptr, nullptr});
        return test::takeMarks();
    };
    using Marks = std::vector<std::string>;
    EXPECT_EQ(queue("action_list=\"glow\""), (Marks{"slot0", "slot1", "true"}))
        << "the visible slots of registered items only";
    EXPECT_EQ(queue("action_list=\"glow\" inventory_group=\"gems\""), (Marks{"slot0", "slot1", "true"}));
    EXPECT_EQ(queue("action_list=\"glow\" inventory_group=\"coins\""), (Marks{"false"}));
    EXPECT_EQ(queue("action_list=\"missing\""), (Marks{"false"}));
    EXPECT_EQ(queue(""), (Marks{"false"}));
}

} // namespace
} // namespace kesto
