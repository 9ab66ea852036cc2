// The item list display: the running block's entries in coloured lines with
// their counts left, complete entries making room, the lines standing in
// for the items on screen, the count and no-items sprites, and the lists
// and test about items left only in other scenes.

#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "screen_items/item_list_display.h"
#include "script/scene_events.h"
#include "script/watched.h"
#include "state/flags_section.h"
#include "state/item_list_section.h"
#include "tests/screen_items/screen_item_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using profileSections::ItemList;
using screenItems::ItemListDisplay;
using Marks = std::vector<std::string>;

// Drives an item list display over sprites in a scene and reads back what it wrote to the texts of
// the room. The constructor lays out four lines, a count text and a no-items sprite; display()
// builds a display that names them, and startList() then fills the running block and announces it,
// which makes the display write. The tests create the display first and start the list after it.
// From there they mark items found, hide sprites or fire the update event, and compare the texts
// again.
class ItemListDisplayTest : public test::ScreenItemScene {
protected:
    ItemListDisplayTest()
    {
        connectWatchedHooks();
        test::registerTestActions();
        pick = SharedPtr<ActionSet>(new ActionSet);
        for (int i = 0; i < 4; ++i)
            addString(room, ("line" + std::to_string(i)).c_str(), "<string key=\"greeting\"/>");
        addString(room, "left", "<string key=\"greeting\"/>");
        // A plain sprite and not a string sprite, which lets the last test name it where a text is
        // expected.
        addSprite(room, "none");
    }

    static ItemList& section() { return *activeSection<ItemList>(); }
    // The running list "hunt" of the scene: one entry per count, holding
    // that many items "e<entry>i<item>", the first `found` of them found.
    void startList(const std::vector<int>& itemCounts, const std::vector<int>& found = {})
    {
        ItemListBlock block;
        block.layer = scene;
        for (std::size_t entry = 0; entry < itemCounts.size(); ++entry) {
            ItemListEntry line;
            for (int item = 0; item < itemCounts[entry]; ++item) {
                std::string name = "e" + std::to_string(entry) + "i" + std::to_string(item);
                // A second list in the same test reuses the sprites of the first, so the display
                // has to correct what the earlier list left on them, such as an action set.
                if (!scene->findSprite(name))
                    addSprite(scene, name);
                ItemListRecord record;
                record.name = name;
                record.actionSet = pick;
                record.displayName = "entry" + std::to_string(entry);
                // An entry past the end of `found` has nothing found: {2, 2} completes entries 0
                // and 1 and leaves later ones untouched.
                record.found = entry < found.size() && item < found[entry];
                line.records.push_back(record);
            }
            block.entries.push_back(line);
        }
        // The block has to be stored before the two calls, because they pass only its name. A
        // later startList() replaces the whole block, found marks included.
        section().blocks["hunt"] = block;
        section().solveBlockStarting("hunt");
        section().solveBlockStarted("hunt");
    }
    ItemListDisplay* display(const std::string& attributes, const std::string& children = "")
    {
        return make<ItemListDisplay>(screenItems::createItemListDisplay,
                                     "<item_list_display count=\"left\" no_items=\"none\" " + attributes +
                                         "><string name=\"line0\"/><string name=\"line1\"/><string name=\"line2\"/>"
                                         "<string name=\"line3\"/>" +
                                         children + "</item_list_display>");
    }
    StringSprite* line(int index) const
    {
        // The cast is unchecked, so index must be 0 to 3, the lines the constructor adds as string
        // sprites.
        return static_cast<StringSprite*>(room->findSprite("line" + std::to_string(index)));
    }
    // The keys of the lines, each with its suffix.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> shownLines;
        // The suffix is narrowed one UTF-16 unit at a time, which keeps the text intact only for
        // ASCII such as " x2".
        for (int i = 0; i < 4; ++i)
            shownLines.push_back(line(i)->key + std::string(line(i)->suffix.begin(), line(i)->suffix.end()));
        return shownLines;
    }
    // Whether each entry's first item reacts.
    std::vector<bool> reacting(std::size_t entries) const
    {
        std::vector<bool> reacts;
        // The item numbered 1 is looked up, so each entry asked about needs at least two items.
        for (std::size_t i = 0; i < entries; ++i)
            reacts.push_back(static_cast<bool>(scene->findSprite("e" + std::to_string(i) + "i1")->actionSet));
        return reacts;
    }
    std::u16string countShown() const { return static_cast<StringSprite*>(room->findSprite("left"))->prefix; }

    // Holds the items apart from the room with the texts, so hiding this layer takes the items out
    // of view and leaves the list where it is.
    Layer* scene = pushLayer("scene");
    SharedPtr<ActionSet> pick;
};

TEST_F(ItemListDisplayTest, CompleteEntriesMakeRoomAndOnlyListedEntriesCanBeFound)
{
    display("");
    // Six entries compete for four lines. Entries 0 and 1 are complete, so 2 to 5 take the lines.
    // The count is of the 4 entries left, not of their 8 items.
    startList({2, 2, 2, 2, 2, 2}, {2, 2});
    EXPECT_EQ(lines(), (Marks{"entry2 x2", "entry3 x2", "entry4 x2", "entry5 x2"}));
    EXPECT_EQ(reacting(6), (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(countShown(), u"4");

    // With nothing found, entries 0 and 1 must regain their action sets, while 4 and 5, now beyond
    // the fourth line, must lose theirs.
    startList({2, 2, 2, 2, 2, 2});
    EXPECT_EQ(lines(), (Marks{"entry0 x2", "entry1 x2", "entry2 x2", "entry3 x2"}));
    EXPECT_EQ(reacting(6), (std::vector<bool>{true, true, true, true, false, false}));
    section().recordFound(scene->findSprite("e0i0"));
    section().recordFound(scene->findSprite("e0i1"));
    EXPECT_EQ(lines(), (Marks{"entry1 x2", "entry2 x2", "entry3 x2", "entry4 x2"}));
    EXPECT_EQ(reacting(6), (std::vector<bool>{false, true, true, true, true, false})) << "listed again";
}

TEST_F(ItemListDisplayTest, LinesShowTheCountLeftInTheirStyle)
{
    activeSection<profileSections::Flags>()->saved.insert("names");
    display("", "<current_layer red=\"255\" green=\"0\" blue=\"0\" underline=\"1\" show_flag=\"names\"/>"
                "<found_color strike_through=\"1\" show_flag=\"hidden names\"/>");
    // Entry 0 has 3 - 1 = 2 items left and shows x2; entry 2 has one left and shows no number.
    // Entry 1 is complete but keeps its line, since four entries fit four lines and none is
    // waiting. Entries 0, 2 and 3 make the count 3.
    startList({3, 3, 1, 2}, {1, 3, 0, 0});
    EXPECT_EQ(lines(), (Marks{"entry0 x2", "entry1", "entry2", "entry3 x2"}));
    EXPECT_EQ(line(0)->color, 0xFFFF0000u);
    EXPECT_EQ(line(0)->styleFlags, kStyleUnderline);
    EXPECT_TRUE(line(0)->showEntryText);
    // The found_color element gives no colour here, so the grey is a default, while the
    // strike-through comes from the element.
    EXPECT_EQ(line(1)->color, 0xFF808080u);
    EXPECT_EQ(line(1)->styleFlags, kStyleStrikeThrough);
    EXPECT_FALSE(line(1)->showEntryText) << "its flag is not set";
    EXPECT_FALSE(line(1)->enabled) << "nothing left to find";
    EXPECT_TRUE(line(0)->enabled);
    EXPECT_EQ(line(0)->surrogate, scene->findSprite("e0i1")) << "the first item left on screen";
    EXPECT_EQ(countShown(), u"3");

    // With both items hidden, entry 3 is unfinished but offers nothing on screen to pick.
    scene->findSprite("e3i0")->setVisible(false);
    scene->findSprite("e3i1")->setVisible(false);
    fireEvent<EventUpdateItemListArgListType>();
    EXPECT_EQ(line(3)->color, 0xFF808080u) << "not in view: the other-layer style";
    EXPECT_FALSE(line(3)->enabled);
    EXPECT_EQ(line(3)->surrogate, scene->findSprite("e3i0")) << "an earlier stand-in stays";
    section().blocks["hunt"].entries[3].records[0].altColour = true;
    fireEvent<EventUpdateItemListArgListType>();
    EXPECT_EQ(line(3)->color, 0xFF8080FFu);

    scene->findSprite("e3i0")->setVisible(true);
    fireEvent<EventUpdateItemListArgListType>();
    Sprite* gone = scene->findSprite("e3i0");
    // Once removed, the sprite belongs to the test, which deletes it. The line must drop its
    // pointer or it would refer to freed memory.
    scene->removeSprite(gone);
    delete gone;
    EXPECT_EQ(line(3)->surrogate, nullptr) << "a destroyed stand-in is forgotten";
}

TEST_F(ItemListDisplayTest, ListsRunWhenTheItemsLeftMoveBetweenScenes)
{
    room->actionLists["other"] = test::markingList("only other");
    room->actionLists["current"] = test::markingList("has current");
    display("only_other_actions=\"other\" has_current_actions=\"current\"");
    startList({1, 1});
    EXPECT_EQ(takeMarks(), (Marks{})) << "the items are in view";
    EXPECT_EQ(branch("<if_found_all_in_view/>"), "false");

    // Hiding the layer runs the list without an update event. The event fired next changes nothing
    // about where the items are, so it must not run the list again.
    scene->setShown(false);
    EXPECT_EQ(takeMarks(), (Marks{"only other"}));
    fireEvent<EventUpdateItemListArgListType>();
    EXPECT_EQ(takeMarks(), (Marks{})) << "once";
    EXPECT_EQ(branch("<if_found_all_in_view/>"), "true");
    scene->setShown(true);
    EXPECT_EQ(takeMarks(), (Marks{"has current"}));
}

TEST_F(ItemListDisplayTest, TheCountGroupsTheEntriesLeftAndNoItemsShowsWhenNoneIsListed)
{
    ItemListDisplay* shownList = display("");
    startList(std::vector<int>(1234, 1));
    EXPECT_EQ(countShown(), u"1,234");
    EXPECT_FALSE(room->findSprite("none")->visible);
    EXPECT_FALSE(shownList->allFoundInView);

    // An empty block must also clear what the long list wrote to the lines.
    startList({});
    EXPECT_EQ(countShown(), u"0");
    EXPECT_TRUE(room->findSprite("none")->visible);
    EXPECT_EQ(lines(), (Marks{"", "", "", ""}));
    EXPECT_FALSE(line(0)->enabled);
    EXPECT_EQ(branch("<if_found_all_in_view/>"), "false") << "a display that lists nothing finds nothing in view";
}

TEST_F(ItemListDisplayTest, DataThatNamesNoStringSpritesIsSkipped)
{
    make<ItemListDisplay>(screenItems::createItemListDisplay,
                          "<item_list_display sprite_set=\"missing\" count=\"none\"><string name=\"none\"/>"
                          "</item_list_display>");
    // One string names a plain sprite and one has no name, so only line0 is kept. It shows entry
    // 0, because skipped strings use up no entry.
    ItemListDisplay* odd = make<ItemListDisplay>(screenItems::createItemListDisplay,
                                                 "<item_list_display count=\"none\"><string name=\"none\"/><string/>"
                                                 "<string name=\"line0\"/></item_list_display>");
    startList({2});
    EXPECT_EQ(odd->texts.size(), 1u);
    EXPECT_EQ(odd->count.get(), nullptr);
    EXPECT_EQ(line(0)->key, "entry0");
}

} // namespace
} // namespace kesto
