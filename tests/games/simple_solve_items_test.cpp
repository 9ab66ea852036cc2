// The six simple solve items read from layer documents: sprites, sets and
// layers shown or hidden, a flipbook in a mode and on a page, flags set or
// cleared and the current item list; the stepping of a state through a block
// with them; the hints they offer; and the shuffle of the default stream.

#include "core/clock.h"
#include "core/random_stream.h"
#include "core/shuffle_vector.h"
#include "games/flipbook_mode_solve_item.h"
#include "games/solve_block.h"
#include "games/solve_state.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "state/item_list_section.h"
#include "state/profile.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/layer_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace kesto {
namespace {

using Names = std::vector<std::string>;

// The four pictures are there in every test that loads the room, all of them visible until a test
// hides one. The documents of the tests refer to them by name.
constexpr const char* kRoomSprites = "<layer version=\"2\">"
                                     "<test_picture name=\"a\" x=\"10\" y=\"10\" right=\"9\" bottom=\"9\"/>"
                                     "<test_picture name=\"b\" x=\"30\" y=\"10\" right=\"9\" bottom=\"9\"/>"
                                     "<test_picture name=\"c\" x=\"50\" y=\"10\" right=\"9\" bottom=\"9\"/>"
                                     "<test_picture name=\"d\" x=\"70\" y=\"10\" right=\"9\" bottom=\"9\"/>"
                                     "</layer>";

// What one evaluation of an item gave.
struct Figures {
    // The zeros matter: evaluate hands the two counts to the item by reference, so an item that
    // leaves them alone is seen as 0 of 0.
    bool solved = false;
    int total = 0;
    int solvedCount = 0;
    bool operator==(const Figures&) const = default;
};

// Lets a failed comparison print readable figures. The solved count comes before the total, the
// reverse of the member order: {false, 2, 1} prints as "unsolved 1/2".
std::ostream& operator<<(std::ostream& out, const Figures& figures)
{
    return out << (figures.solved ? "solved " : "unsolved ") << figures.solvedCount << "/" << figures.total;
}

// Keeps the order of the sprites, so a test can compare the order of collecting or shuffling as
// well as the content.
Names namesOf(const std::vector<Sprite*>& sprites)
{
    Names names;
    for (const Sprite* sprite : sprites)
        names.push_back(sprite->name);
    return names;
}

class SimpleSolveItemsTest : public test::LayerScene {
protected:
    SimpleSolveItemsTest() { registerSpriteKinds(); }
    // This body runs before the LayerScene base is destroyed, so action runs a test left behind
    // are stopped first.
    ~SimpleSolveItemsTest() override { stopAllActionRuns(); }

    // Packs the four sprites with the document and loads the room on the stack.
    void loadRoom(const std::string& document)
    {
        ASSERT_TRUE(data.pack({{"kesto_win/room/room.kel", kRoomSprites}, {"kesto_win/room/room.kls", document}}));
        room = loadLayer("room", true, true, nullptr);
        ASSERT_GT(test::ticksToLoad(room), 0);
        // Drops whatever was marked while loading, so that a test sees only the marks it causes
        // itself.
        test::markLog().clear();
    }

    // The item the element makes through the kind registry, kept in a state
    // of the test's own.
    SolveItem* build(const std::string& elementText)
    {
        test::ParsedDocument element(elementText);
        // A new item goes to the layer's current solve target. Pointing that at scratch for the
        // length of the call keeps the item out of the room's own states; it is set back to null
        // afterwards so that nothing later lands there.
        room->currentSolveTarget = &scratch;
        void* slot = nullptr;
        EXPECT_FALSE(SolveItem::beginElement(element.get(), room, nullptr, &slot)) << "never loading";
        room->currentSolveTarget = nullptr;
        EXPECT_NE(slot, nullptr) << elementText;
        // The slot is an untyped pointer, so this cast relies on beginElement having stored a
        // SolveItem in it.
        return static_cast<SolveItem*>(slot);
    }

    // Starts from fresh zero counts at each call, so repeated evaluations of one item do not add
    // up.
    Figures evaluate(SolveItem* item)
    {
        Figures figures;
        figures.solved = item->evaluate(room, figures.total, figures.solvedCount);
        return figures;
    }

    // Gives the names of the sprites the item would offer for a hint, in the order it appended
    // them.
    Names collected(SolveItem* item)
    {
        std::vector<Sprite*> out;
        item->collectUnsolved(room, out);
        return namesOf(out);
    }

    void run(const std::string& actions)
    {
        runActionList(Context{room}, nullptr, nullptr, test::listFromText(actions), nullptr);
    }

    // A flipbook sprite of ten pages made in memory, page 7 named "door".
    FlipbookSprite* addBook(const char* name)
    {
        SharedPtr<Flipbook> made = test::flipbookOfPages(10, name);
        made->frameRate = 10;
        made->pages[7].name = "door";
        auto* sprite = new FlipbookSprite(Clock::get(""));
        sprite->name = name;
        sprite->setFlipbook(made, 0, 0);
        room->addSprite(sprite, nullptr);
        return sprite;
    }

    // Null until loadRoom has run; build, evaluate, collected, run and addBook all need it.
    Layer* room = nullptr;
    // Receives the items that build makes, apart from the solve state read from the room's
    // document.
    SolveState scratch;
};

// While the block's item is unsolved the state's own flag item is not counted. Showing a passes
// the block, and the same update goes on to the flag item. After that each change of the flag
// changes the answer and runs one list.
TEST_F(SimpleSolveItemsTest, AStateStepsThroughItsBlockThenCountsItsOwnItems)
{
    loadRoom("<layer><solve_state>"
             "<solve_block name=\"B\"><shown sprite=\"a\"/>"
             "<start_actions><test_mark tag=\"start B\"/></start_actions>"
             "<solve_actions><test_mark tag=\"solve B\"/></solve_actions></solve_block>"
             "<flag_set flag=\"F\"/>"
             "<solve_actions><test_mark tag=\"solved\"/></solve_actions>"
             "<unsolve_actions><test_mark tag=\"unsolved\"/></unsolve_actions>"
             "</solve_state></layer>");
    run("<hide sprite=\"a\"/>");
    EXPECT_FALSE(room->updateSolveState());
    EXPECT_EQ(test::takeMarks(), (Names{"starting B", "start B", "started B"}));
    // Hiding a keeps the block unsolved, so the figures of the state stay at 0 although it has an
    // item of its own.
    EXPECT_EQ(room->solveTotal(), 0);
    EXPECT_EQ(room->solveCount(), 0);

    run("<show sprite=\"a\"/>");
    EXPECT_FALSE(room->updateSolveState());
    EXPECT_EQ(test::takeMarks(), (Names{"solve B"})) << "no unsolve list: the state starts unsolved";
    EXPECT_EQ(room->solveTotal(), 1) << "the state's own flag item";
    EXPECT_EQ(room->solveCount(), 0);

    // Set, clear and set again change the answer three times, which must give exactly three marks
    // in that order.
    for (const char* change : {"<set_flag flag=\"F\"/>", "<clear_flag flag=\"F\"/>", "<set_flag flag=\"F\"/>"}) {
        run(change);
        room->updateSolveState();
    }
    EXPECT_EQ(test::takeMarks(), (Names{"solved", "unsolved", "solved"}));
    EXPECT_EQ(room->solveCount(), 1);
}

// An item with several targets counts one of them: a layer goes before a sprite and a sprite
// before a set. The offered names follow their own rule, since a sprite can be offered even where
// the layer decided the count.
TEST_F(SimpleSolveItemsTest, ShownAndHiddenCountTheirFirstGivenTarget)
{
    loadRoom("<layer><sprite_set name=\"ab\"><sprite name=\"a\"/><sprite name=\"b\"/></sprite_set>"
             "<sprite_set name=\"empty\"/></layer>");
    // From here a is hidden and b visible, so a set of both is half solved for shown and for
    // hidden alike.
    room->findSprite("a")->visible = false;
    struct Case {
        const char* element;
        Figures figures;
        Names offered;
    };
    // The figures are solved, total and solved count. With layer and sprite given, the visible
    // room makes shown solved although a is hidden, yet a is still offered. With sprite and set
    // the total is 1, not the 2 of the set. A target that does not resolve counts nothing and is
    // solved as 0 of 0; an unknown layer does not fall back to the sprite beside it.
    const Case cases[] = {
        {"<shown layer=\"room\" sprite=\"a\"/>", {true, 1, 1}, {"a"}},
        {"<hidden layer=\"(layer)\" sprite=\"a\"/>", {false, 1, 0}, {}},
        {"<shown sprite=\"a\" sprite_set=\"ab\"/>", {false, 1, 0}, {"a"}},
        {"<hidden sprite=\"b\"/>", {false, 1, 0}, {"b"}},
        {"<shown sprite_set=\"ab\"/>", {false, 2, 1}, {"a"}},
        {"<hidden sprite_set=\"ab\"/>", {false, 2, 1}, {"b"}},
        {"<shown sprite_set=\"empty\"/>", {true, 0, 0}, {}},
        {"<shown sprite_set=\"nowhere\"/>", {true, 0, 0}, {}},
        {"<hidden sprite=\"nowhere\"/>", {true, 0, 0}, {}},
        {"<shown layer=\"nowhere\" sprite=\"a\"/>", {true, 0, 0}, {"a"}},
        {"<hidden/>", {true, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SolveItem* item = build(c.element);
        EXPECT_EQ(evaluate(item), c.figures) << c.element;
        EXPECT_EQ(collected(item), c.offered) << c.element;
    }
    SolveItem* layerShown = build("<shown layer=\"room\"/>");
    // The item was built while the layer was shown, so the new answer proves that it looks at the
    // layer at each evaluation.
    room->shown = false;
    EXPECT_EQ(evaluate(layerShown), (Figures{false, 1, 0}));
    EXPECT_TRUE(collected(layerShown).empty()) << "a layer is never offered";
}

// The items only read the player, so one book serves them all while the test moves it from page 3
// to page 7 and then into a loop.
TEST_F(SimpleSolveItemsTest, FlipbookModeTestsTheExactModeAndInPageModeThePage)
{
    loadRoom("<layer/>");
    FlipbookSprite* book = addBook("book");
    FlipbookPlayer& player = book->player;
    auto* onPage3 = static_cast<solveItems::FlipbookMode*>(
        build("<flipbook_mode flipbook=\"book\" mode=\"page\" page=\"3\"/>"));
    auto* onDoor = build("<flipbook_mode flipbook=\"book\" mode=\"page\" name=\"door\"/>");
    // Page 3 and the name door could not both hold at once, as door is page 7. The item can be
    // solved in the loop only because it ignores both.
    auto* looping = static_cast<solveItems::FlipbookMode*>(
        build("<flipbook_mode flipbook=\"book\" mode=\"loop\" page=\"3\" name=\"door\"/>"));
    auto* unknown = build("<flipbook_mode flipbook=\"book\" mode=\"sideways\"/>");
    auto* nothing = build("<flipbook_mode mode=\"page\"/>");
    EXPECT_EQ(onPage3->page, 3u);
    EXPECT_FALSE(looping->page) << "page and name are read in mode page only";
    EXPECT_TRUE(looping->pageName.empty());

    player.showPage(3);
    EXPECT_EQ(evaluate(onPage3), (Figures{true, 1, 1}));
    // The name stands for page 7 while the player shows 3, so the item is unsolved and offers its
    // flipbook.
    EXPECT_EQ(evaluate(onDoor), (Figures{false, 1, 0}));
    EXPECT_EQ(collected(onDoor), (Names{"book"}));
    EXPECT_TRUE(collected(onPage3).empty());
    EXPECT_EQ(evaluate(unknown), (Figures{false, 1, 0})) << "an unknown mode name is mode 0";
    EXPECT_EQ(evaluate(nothing), (Figures{true, 0, 0})) << "no flipbook resolves";
    EXPECT_TRUE(collected(nothing).empty());

    player.showPage(7);
    EXPECT_EQ(evaluate(onDoor), (Figures{true, 1, 1}));
    EXPECT_EQ(evaluate(onPage3), (Figures{false, 1, 0}));

    player.setMode(false, easeLinear, kPlayModeLoop);
    compat::advanceVirtualTime(250);
    // The order matters: the virtual time moves first, then the global time takes it over, and
    // only then can the player's update see that time has passed.
    updateGlobalTime();
    player.update();
    // Taken before the evaluations below and compared after them, to show that asking an item does
    // not disturb a running loop.
    const std::uint32_t page = player.current;
    const std::uint32_t runStart = player.runStart;
    EXPECT_EQ(evaluate(looping), (Figures{true, 1, 1}));
    EXPECT_EQ(evaluate(onPage3), (Figures{false, 1, 0})) << "page 3 in another mode is not enough";
    EXPECT_EQ(collected(onPage3), (Names{"book"}));
    EXPECT_EQ(player.mode, kPlayModeLoop);
    EXPECT_EQ(player.current, page);
    EXPECT_EQ(player.runStart, runStart) << "the poll leaves the loop where it was";
}

// The items are built once and asked before and after the flag is set, so the second answers can
// only come from asking the profile anew.
TEST_F(SimpleSolveItemsTest, FlagItemsAskTheActiveProfileWithTheExpandedName)
{
    loadRoom("<layer/>");
    struct Case {
        const char* element;
        Figures beforeSet;
        Figures afterSet;
    };
    // In the room layer "(layer)_done" becomes room_done, the flag set below. The other rows do
    // not name that flag, so their figures stay the same. An item without a flag name acts as if
    // its flag were clear: flag_set stays unsolved and flag_cleared solved.
    const Case cases[] = {
        {"<flag_set flag=\"(layer)_done\"/>", {false, 1, 0}, {true, 1, 1}},
        {"<flag_cleared flag=\"(layer)_done\"/>", {true, 1, 1}, {false, 1, 0}},
        {"<flag_set flag=\"(sprite)\"/>", {false, 1, 0}, {false, 1, 0}},
        {"<flag_set/>", {false, 1, 0}, {false, 1, 0}},
        {"<flag_cleared/>", {true, 1, 1}, {true, 1, 1}},
    };
    std::vector<SolveItem*> items;
    for (const Case& c : cases) {
        items.push_back(build(c.element));
        EXPECT_EQ(evaluate(items.back()), c.beforeSet) << c.element;
        // A flag item has no sprite behind it, so it offers nothing even while unsolved.
        EXPECT_TRUE(collected(items.back()).empty());
    }
    run("<set_flag flag=\"room_done\"/>");
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(evaluate(items[i]), cases[i].afterSet) << cases[i].element;
}

// The first element fills the current list and later ones add nothing to it. The second item still
// answers solved or unsolved with the shared list, but its total stays 0, so the targets are not
// counted twice.
TEST_F(SimpleSolveItemsTest, OnlyTheItemListReadWhileTheListWasEmptyCounts)
{
    loadRoom("<layer><action_set name=\"pick\"/><action_list name=\"found\"/>"
             "<sprite_set name=\"ab\"><sprite name=\"a\"/><sprite name=\"b\"/></sprite_set></layer>");
    auto& itemList = *activeSection<profileSections::ItemList>();
    // The test plays the part of the solve block here and calls the section's steps by hand, in
    // the order created, loaded, starting, started. The first item list is read between created
    // and loaded.
    test::ParsedDocument block("<solve_block name=\"hunt\" item_count=\"all\" save=\"0\"/>");
    itemList.solveBlockCreated("hunt", block.get(), room);
    SolveItem* first = build("<item_list action_set=\"pick\" found=\"found\">"
                             "<item sprite=\"c\"/><item sprite_set=\"ab\"/><item/><item sprite_set=\"none\"/>"
                             "</item_list>");
    itemList.allFoundActions = test::markingList("all found");
    itemList.solveBlockLoaded("hunt");
    itemList.solveBlockStarting("hunt");
    itemList.solveBlockStarted("hunt");
    ASSERT_NE(itemList.currentList(), nullptr);
    EXPECT_EQ(itemList.currentList()->entries.size(), 3u) << "a child naming nothing adds no entry";
    // Built when the list already has entries, so its sprite d never becomes a target: it is
    // neither counted nor offered below.
    SolveItem* second = build("<item_list action_set=\"pick\" found=\"found\"><item sprite=\"d\"/></item_list>");

    EXPECT_EQ(evaluate(first), (Figures{false, 3, 0}));
    // Unlike a shown item without targets, 0 of 0 is unsolved here, because the answer comes from
    // the shared list, which still has three to find.
    EXPECT_EQ(evaluate(second), (Figures{false, 0, 0}));
    Names offered = collected(first);
    // Sorted because the test does not depend on the order in which the list offers its targets.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (Names{"a", "b", "c"}));
    EXPECT_TRUE(collected(second).empty());

    for (const char* name : {"a", "b", "c"})
        itemList.recordFound(room->findSprite(name));
    // Recording the finds may leave marks of its own, so the log is emptied to leave only those
    // made by the evaluations.
    test::markLog().clear();
    EXPECT_EQ(evaluate(first), (Figures{true, 3, 3}));
    EXPECT_EQ(evaluate(second), (Figures{true, 0, 0}));
    // A repeated evaluation gives the same figures but must not run the all-found list again.
    EXPECT_EQ(evaluate(first), (Figures{true, 3, 3}));
    EXPECT_EQ(test::takeMarks(), (Names{"all found"})) << "once, at the first evaluation finding all";
}

// All four sprites are visible, so every hidden item is unsolved. c is left out all the same,
// because it belongs to the block and not to the state itself.
TEST_F(SimpleSolveItemsTest, HintSpritePicksAmongTheUnsolvedTargetsOfTheStatesOwnItems)
{
    loadRoom("<layer><sprite_set name=\"ab\"><sprite name=\"a\"/><sprite name=\"b\"/></sprite_set>"
             "<action_list name=\"hint\"><test_mark tag=\"hint (sprite)\"/></action_list>"
             "<solve_state><solve_block name=\"B\"><hidden sprite=\"c\"/></solve_block>"
             "<hidden sprite_set=\"ab\"/><hidden sprite=\"d\"/></solve_state></layer>");
    std::vector<Sprite*> unsolved;
    room->collectUnsolved(unsolved);
    EXPECT_EQ(namesOf(unsolved), (Names{"a", "b", "d"})) << "the block's item is not asked";
    // The five hints match the five requests that follow, one here and four in the loop. The fixed
    // seed makes the first pick known: index 1 of a, b, d is b.
    run("<set_hints number=\"5\" max=\"5\"/><reseed seed=\"1\"/>");
    run("<hint_sprite layer=\"room\" hint_action_list=\"hint\"/>");
    EXPECT_EQ(test::takeMarks(), (Names{"starting B", "started B", "hint b"}))
        << "the request starts the block, which stays; 16807 mod 3 is 1";
    // The later picks need only come from the three candidates. The single mark per request also
    // shows that the block is not started a second time.
    for (int draw = 0; draw < 4; ++draw) {
        run("<hint_sprite layer=\"room\" hint_action_list=\"hint\"/>");
        Names marks = test::takeMarks();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_TRUE(marks[0] == "hint a" || marks[0] == "hint b" || marks[0] == "hint d") << marks[0];
    }
}

// The number of draws is part of the behaviour: one draw more or less would change every later
// result taken from the same stream.
TEST_F(SimpleSolveItemsTest, TheShuffleDrawsOncePerElementFromTheDefaultStream)
{
    loadRoom("<layer/>");
    run("<reseed seed=\"1\"/>");
    RandomStream& stream = *RandomStream::get("");
    std::vector<SpriteSet*> none;
    shuffleVector(none, stream);
    // Also shows that the reseed action without a stream name reached this very stream.
    EXPECT_EQ(stream.state(), 1u) << "an empty vector draws nothing";
    std::vector<Sprite*> sprites;
    for (const char* name : {"a", "b", "c", "d"})
        sprites.push_back(room->findSprite(name));
    shuffleVector(sprites, stream);
    EXPECT_EQ(namesOf(sprites), (Names{"d", "b", "c", "a"}));
    // From 1 the well-known generator that multiplies by 16807 modulo 2147483647 gives 16807,
    // 282475249, 1622650073 and, as the fourth value, 984943658.
    EXPECT_EQ(stream.state(), 984943658u) << "exactly four draws";
}

} // namespace
} // namespace kesto
