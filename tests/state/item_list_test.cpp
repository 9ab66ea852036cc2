// The hidden-object item lists of the solve blocks: the candidates a block
// offers, the list drawn from them or taken from the profile's saved list,
// finds and their lists, the queries and the three item list actions.

#include "core/event.h"
#include "core/random_stream.h"
#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "scene/script/action_registration.h"
#include "script/scene_events.h"
#include "script/watched.h"
#include "state/flags_section.h"
#include "state/item_list_section.h"
#include "tests/state/state_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kesto {
namespace {

using Names = std::vector<std::string>;
using profileSections::ItemList;

// A candidate: its sprite name, display name and key flag.
struct Candidate {
    std::string name;
    std::string displayName;
    bool key = false;
};

// Each candidate gets an empty display name, which leaves it an entry of its own instead of
// joining it to others.
std::vector<Candidate> ordinary(const Names& names)
{
    std::vector<Candidate> candidates;
    for (const std::string& name : names)
        candidates.push_back(Candidate{name, "", false});
    return candidates;
}

class ItemListTest : public test::StateActionScene {
protected:
    ItemListTest()
    {
        connectWatchedHooks();
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
            addSprite(room, name);
        pick = SharedPtr<ActionSet>(new ActionSet);
        // The draw takes its numbers from the default stream, so a fixed seed makes the expected
        // names below repeatable.
        RandomStream::get("")->reseed(1);
        test::markLog().clear();
    }

    static ItemList& section() { return *activeSection<ItemList>(); }
    static SharedPtr<ActionList> mark(const std::string& tag) { return test::markingList(tag); }

    // Reads a block "hunt" of the room with the attributes, offering the
    // candidates with found lists marking "found <name>" and selected lists
    // marking "selected <name>".
    void offer(const std::string& attributes, const std::vector<Candidate>& candidates)
    {
        // The all-found list and the candidates go in between creating and loading the block, so
        // that both are known when the list is made. The list exists once this returns, and
        // drawn() can be read without start().
        test::ParsedDocument element("<solve_block name=\"hunt\" " + attributes + "/>");
        section().solveBlockCreated("hunt", element.get(), room);
        section().allFoundActions = mark("all found");
        for (const Candidate& candidate : candidates)
            section().addItem(candidate.name, pick, mark("found " + candidate.name),
                              mark("selected " + candidate.name), candidate.displayName, candidate.key, false,
                              false);
        section().solveBlockLoaded("hunt");
    }
    void start()
    {
        // Starting the block makes its list the current one, which entryOf() and the item list
        // actions work on. The selected lists have left their marks by the end, so a test that
        // compares later marks takes these away first.
        section().solveBlockStarting("hunt");
        section().solveBlockStarted("hunt");
    }
    // The names of the drawn records of "hunt", entry by entry.
    static Names drawn()
    {
        Names names;
        auto block = section().blocks.find("hunt");
        // An absent block gives the same empty result as a block without records, so the count
        // test also looks at blocks itself.
        if (block == section().blocks.end())
            return names;
        for (const ItemListEntry& entry : block->second.entries)
            for (const ItemListRecord& record : entry.records)
                names.push_back(record.name);
        return names;
    }
    Sprite* sprite(const char* name) const { return room->findSprite(name); }
    // The index of the entry whose head is the item.
    static std::size_t entryOf(const std::string& name)
    {
        // Needs a current list, so start() must have run. For an item that is not the head of an
        // entry the result is the entry count, an index past the end.
        const std::vector<ItemListEntry>& entries = section().currentList()->entries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].head().name == name)
                return i;
        return entries.size();
    }

    SharedPtr<ActionSet> pick;
};

TEST_F(ItemListTest, TheItemCountAndTheCheatFlagDecideHowManyAreDrawn)
{
    struct Row {
        const char* attributes;
        const char* cheat;
        std::size_t drawnCount;
    };
    const Row rows[] = {
        {"", "", 0},        {"", "global", 9},         {"", "queued", 9},
        {"item_count=\"all\"", "", 9}, {"item_count=\"3\"", "", 3}, {"item_count=\"20\"", "", 9},
        {"item_count=\"0\"", "", 0},
    };
    for (const Row& row : rows) {
        // A saved list would fix the items of the next row, and a leftover cheat flag would draw
        // all nine.
        globalFlags().clear();
        section().blocks.clear();
        section().stored.clear();
        activeSection<profileSections::Flags>()->queued.clear();
        if (std::string(row.cheat) == "global")
            globalFlags().insert("CheatShowImmediate");
        if (std::string(row.cheat) == "queued")
            activeSection<profileSections::Flags>()->queued.insert("CheatShowImmediate");
        // Seven ordinary candidates and two keys make nine, so a count of 20 is cut to 9. Without
        // a count nothing is drawn unless the cheat flag is set in one of its two places.
        std::vector<Candidate> candidates = ordinary({"a", "b", "c", "d", "e", "f", "g"});
        candidates.push_back(Candidate{"h", "", true});
        candidates.push_back(Candidate{"i", "", true});
        offer(row.attributes, candidates);
        Names names = drawn();
        EXPECT_EQ(names.size(), row.drawnCount) << row.attributes << " " << row.cheat;
        EXPECT_EQ(section().blocks.count("hunt"), row.drawnCount ? 1u : 0u) << row.attributes;
        // Key candidates are taken before ordinary ones: a count of 3 must hold h and i whatever
        // the random numbers are, which leaves one place for a to g.
        if (row.drawnCount == 3) {
            int keys = 0;
            for (const std::string& name : names)
                keys += name == "h" || name == "i" ? 1 : 0;
            EXPECT_EQ(keys, 2) << "both key entries, then one ordinary";
        }
    }
    globalFlags().clear();
}

TEST_F(ItemListTest, TheDrawRepeatsWithTheDefaultStream)
{
    // Without save="0" the second offer would find a saved list and take it instead of drawing.
    offer("item_count=\"3\" save=\"0\"", ordinary({"a", "b", "c", "d", "e", "f", "g"}));
    // These names follow from seed 1 and from the number and order of random calls in the draw;
    // changing any of these can change them.
    EXPECT_EQ(drawn(), (Names{"f", "c", "a"}));
    RandomStream::get("")->reseed(1);
    offer("item_count=\"3\" save=\"0\"", ordinary({"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(drawn(), (Names{"f", "c", "a"}));
    EXPECT_TRUE(section().stored.empty()) << "save=\"0\" keeps nothing";
    offer("item_count=\"3\" save=\"0\"", ordinary({"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_NE(drawn(), (Names{"f", "c", "a"})) << "drawn anew without a reseed";
}

TEST_F(ItemListTest, OneDisplayNameMakesOneEntryCompleteWhenAllItsItemsAreFound)
{
    // The items a, c and d share the display name cup and form one entry, and b forms the other.
    // The second a, under plate, is dropped, so no third entry appears.
    offer("item_count=\"all\"",
          {{"a", "cup", false}, {"b", "", false}, {"c", "cup", false}, {"a", "plate", false}, {"d", "cup", false}});
    start();
    const ItemListBlock& list = *section().currentList();
    ASSERT_EQ(list.entries.size(), 2u) << "a repeated candidate is ignored";
    Names names = drawn();
    // Sorted, so that the check does not depend on the order of the entries.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"a", "b", "c", "d"}));
    // First c is put right after the head a, then d is put there too and moves c back: the entry
    // reads a, d, c.
    EXPECT_EQ(list.entries[entryOf("a")].records[1].name, "d") << "a later one right after the head";
    runActions("<find_item item=\"a\"/><find_item item=\"c\"/>", Context{room});
    EXPECT_EQ(section().countCompletedEntries(), 0);
    ItemListEntryInfo info;
    ASSERT_TRUE(section().getEntryInfo(entryOf("a"), room, info));
    EXPECT_EQ(info.displayName, "cup");
    EXPECT_EQ(info.records, 3);
    EXPECT_EQ(info.found, 2);
    EXPECT_EQ(info.firstUnfoundInView, sprite("d"));
    runActions("<find_item item=\"d\"/>", Context{room});
    EXPECT_EQ(section().countCompletedEntries(), 1);
    EXPECT_FALSE(section().getEntryInfo(2, room, info));
}

TEST_F(ItemListTest, AFindRunsItsListOnceAndTheSpriteStopsReacting)
{
    offer("item_count=\"all\"", ordinary({"a", "b"}));
    start();
    EXPECT_EQ(test::takeMarks(), (Names{"selected a", "selected b"}));
    EXPECT_TRUE(sprite("a")->actionSet);
    EXPECT_EQ(branch("<if_found_item sprite=\"a\"/>", Context{room}), "false");
    // Without an item attribute the find takes the Context's sprite, as the bare if_found_item
    // below does.
    runActions("<find_item/>", Context{room, sprite("a"), nullptr});
    EXPECT_EQ(test::takeMarks(), (Names{"found a"}));
    EXPECT_FALSE(sprite("a")->actionSet);
    EXPECT_EQ(branch("<if_found_item/>", Context{room, sprite("a"), nullptr}), "true");
    int total = 0;
    EXPECT_EQ(section().countFound(total), 1);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(section().stored["hunt"].size(), 2u);
    // Either saved order is accepted; the record named a must be the found one.
    EXPECT_TRUE(section().stored["hunt"][0].name == "a" ? section().stored["hunt"][0].found
                                                        : section().stored["hunt"][1].found);

    // Here a is already found, and c is a sprite of the room that was not offered.
    runActions("<find_item item=\"a\"/><find_item item=\"c\"/>", Context{room});
    EXPECT_TRUE(test::takeMarks().empty()) << "a found list runs once; a sprite not in the list changes nothing";
    EXPECT_EQ(section().countFound(total), 1);
    EXPECT_EQ(branch("<if_found_item sprite=\"c\"/>", Context{room}), "false");
}

TEST_F(ItemListTest, TheAllFoundListRunsOncePerBlockStart)
{
    offer("item_count=\"all\"", ordinary({"a"}));
    start();
    test::takeMarks();
    EXPECT_FALSE(section().isAllFound(true));
    section().recordFound(sprite("a"));
    // Takes away the mark of the find itself, so that the marks below can come from the all-found
    // list alone.
    test::takeMarks();
    // The argument tells whether the call may run the all-found list. Asking with false first must
    // not use up the one run, which the first call with true then takes.
    EXPECT_TRUE(section().isAllFound(false));
    EXPECT_TRUE(test::takeMarks().empty());
    EXPECT_TRUE(section().isAllFound(true));
    EXPECT_TRUE(section().isAllFound(true));
    EXPECT_EQ(test::takeMarks(), (Names{"all found"}));
}

TEST_F(ItemListTest, FoundAllInViewAsksTheDisplays)
{
    EXPECT_EQ(branch("<if_found_all_in_view/>"), "true") << "no display";
    // The answer starts as true, and a listener turns it to false through the pointer in the
    // event.
    int listener = Event<EventFoundAllInViewArgListType>::connect(
        [](const EventFoundAllInViewArgListType& args) { *args.allFound = false; });
    EXPECT_EQ(branch("<if_found_all_in_view/>"), "false");
    // Left connected, the listener would go on answering false after this test.
    Event<EventFoundAllInViewArgListType>::disconnect(listener);
}

TEST_F(ItemListTest, AScreenChangeForgetsTheCurrentListButNotTheDrawnOnes)
{
    offer("item_count=\"all\"", ordinary({"a"}));
    start();
    runActions("<find_item item=\"a\"/>", Context{room});
    test::takeMarks();
    EXPECT_EQ(branch("<if_found_item sprite=\"a\"/>", Context{room}), "true");
    // The transition drops the current list alone. The question about one sprite then answers
    // false although a was found, while isAllFound() answers true.
    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_EQ(branch("<if_found_item sprite=\"a\"/>", Context{room}), "false");
    EXPECT_EQ(section().currentName(), "hunt");
    EXPECT_EQ(section().blocks.count("hunt"), 1u);
    EXPECT_TRUE(section().isAllFound(false)) << "no current list";
}

TEST_F(ItemListTest, ASavedListFixesTheItemsTheirOrderAndTheirFinds)
{
    // The saved list wins over the attributes and the key flags: item_count is 2 but three items
    // come back, and the key c is left out because it was not saved.
    section().stored["hunt"] = {{"g", false}, {"gone", true}, {"b", true}, {"a", false}};
    offer("item_count=\"2\"", {{"a", "", true}, {"b", "", false}, {"c", "", true}, {"g", "", false}});
    EXPECT_EQ(drawn(), (Names{"g", "b", "a"})) << "the saved order, without the item no longer offered";
    start();
    // For b, saved as found, the start runs the found list in place of the selected one.
    EXPECT_EQ(test::takeMarks(), (Names{"selected g", "found b", "selected a"}));
    EXPECT_FALSE(sprite("b")->actionSet) << "a found item does not react";
    EXPECT_TRUE(sprite("g")->actionSet);
    EXPECT_EQ(section().stored["hunt"].size(), 4u) << "the saved list stays as it was";
}

TEST_F(ItemListTest, AFindMissingFromTheSavedListIsAppended)
{
    offer("item_count=\"all\"", ordinary({"a", "b"}));
    start();
    // Replaced after the start, so the current list knows a but the saved one does not.
    section().stored["hunt"] = {{"b", false}};
    section().recordFound(sprite("a"));
    ASSERT_EQ(section().stored["hunt"].size(), 2u);
    EXPECT_EQ(section().stored["hunt"][1].name, "a");
    EXPECT_TRUE(section().stored["hunt"][1].found);
}

TEST_F(ItemListTest, TheSectionKeepsEscapedNamesAndFoundFlags)
{
    // Holds the five characters that XML has predefined entities for, and is used in a block name
    // and in an item name.
    const std::string odd = "q\"&'<>";
    section().stored[odd] = {{"x" + odd, true}, {"plain", false}};
    // A block with an empty list must survive the round trip too; the size of 2 below depends on
    // it.
    section().stored["b"] = {};
    XmlWriter writer;
    writer.beginElement("section");
    section().write(writer);
    writer.endElement();
    std::string text = writer.buffer().joined();
    EXPECT_NE(text.find("q&quot;&amp;&apos;&lt;&gt;"), std::string::npos) << text;
    test::ParsedDocument element(text);
    ItemList copy;
    copy.read(element.get());
    // The size is checked first because the lookups with [] below would add a missing block.
    EXPECT_EQ(copy.stored.size(), 2u);
    ASSERT_EQ(copy.stored[odd].size(), 2u);
    EXPECT_EQ(copy.stored[odd][0].name, "x" + odd);
    EXPECT_TRUE(copy.stored[odd][0].found);
    EXPECT_FALSE(copy.stored[odd][1].found);
}

TEST_F(ItemListTest, AnItemWhoseSpriteIsDestroyedIsDropped)
{
    offer("item_count=\"all\"", ordinary({"a", "b"}));
    start();
    Sprite* a = sprite("a");
    // Taking the sprite out of the room does not delete it, so the test does that itself. No call
    // here tells the section, which must notice the loss on its own.
    room->removeSprite(a);
    delete a;
    std::vector<Sprite*> unfound;
    section().collectUnfoundSprites(unfound);
    EXPECT_EQ(unfound, (std::vector<Sprite*>{sprite("b")}));
    EXPECT_EQ(section().countHintable(room), 1);
    EXPECT_FALSE(section().isFound(nullptr));
    int found = 0;
    EXPECT_EQ(section().countInLayer(room, found), 2) << "the record stays, unresolved";
}

TEST_F(ItemListTest, HiddenOrDisabledItemsAreNotHintable)
{
    offer("item_count=\"all\"", ordinary({"a", "b", "c"}));
    start();
    sprite("b")->visible = false;
    EXPECT_EQ(section().countHintable(room), 2);
    // The hidden b is skipped in the numbering: a is 0 and c is 1.
    EXPECT_EQ(section().hintableSprite(1, room), sprite("c"));
    ASSERT_TRUE(section().disableEntry(entryOf("a")));
    EXPECT_FALSE(sprite("a")->actionSet);
    EXPECT_EQ(section().countHintable(room), 1);
    // Found while a is disabled, so that restoreEntry() can be seen to give the action set back to
    // a but not to c.
    section().recordFound(sprite("c"));
    ASSERT_TRUE(section().restoreEntry(entryOf("a")));
    ASSERT_TRUE(section().restoreEntry(entryOf("c")));
    EXPECT_TRUE(sprite("a")->actionSet);
    EXPECT_FALSE(sprite("c")->actionSet) << "a found item stays off";
    EXPECT_FALSE(section().disableEntry(7));
}

} // namespace
} // namespace kesto
