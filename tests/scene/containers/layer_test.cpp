// Layers loaded from kesto-pack data: the sections of their documents (solve
// states and blocks, waiting load lists, shown and hidden lists, sprite sets,
// the navigation network and the particle field), the solve figures of their
// secondary states, and the screen changes that load them.

#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "games/solve_block.h"
#include "games/solve_state.h"
#include "particles/particle_field.h"
#include "platform/compat/win32.h"
#include "scene/characters/navigation_network.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_solve_hooks.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/sprites/sprite_set.h"
#include "script/scene_events.h"
#include "state/item_list_section.h"
#include "state/profile.h"
#include "tests/support/layer_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/test_solve_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using test::ticksToLoad;
using Names = std::vector<std::string>;

// The sprite document of the room. The layer documents in the tests refer to these three sprites
// by name, so renaming one here breaks the sets and links that look for it.
constexpr const char* kRoomSprites = "<layer version=\"2\">"
                                     "<test_picture name=\"door\" x=\"10\" y=\"10\" right=\"9\" bottom=\"9\"/>"
                                     "<test_picture name=\"key\" x=\"30\" y=\"10\" right=\"9\" bottom=\"9\"/>"
                                     "<test_picture name=\"chest\" x=\"50\" y=\"10\" right=\"9\" bottom=\"9\"/>"
                                     "</layer>";

// The cast is unchecked: every item passed in has to be a TestSolveItem, which holds for items
// read from the test documents.
Names itemIds(const std::vector<SolveItem*>& items)
{
    Names ids;
    for (SolveItem* item : items)
        ids.push_back(static_cast<test::TestSolveItem*>(item)->id);
    return ids;
}

// A layer is read from two packed documents, one with its sprites and one with its sections. The
// tests vary the second and judge order by the mark log, where each test mark that runs leaves its
// tag.
class LayerTest : public test::LayerScene {
protected:
    // Packs the room's sprites with the document and loads the room on the stack.
    Layer* loadRoom(const std::string& document)
    {
        // The checks here are EXPECT and not ASSERT, because a failing ASSERT returns without a
        // value and cannot be used in a function that returns a pointer.
        EXPECT_TRUE(data.pack({{"kesto_win/room/room.kel", kRoomSprites}, {"kesto_win/room/room.kls", document}}));
        Layer* room = loadLayer("room", true, true, nullptr);
        // The room is handed out with its load finished, so the lists that run while loading have
        // already left their marks.
        EXPECT_GT(ticksToLoad(room), 0);
        return room;
    }
};

TEST_F(LayerTest, SolveSectionsRouteSolveItemsIntoStatesAndBlocks)
{
    // The items probe where the reader sends them. orphan comes before any state and joins
    // nothing, c and d follow a closed block and return to the state, e follows the closed section
    // and still joins the main state, and f joins the secondary state read last.
    Layer* room = loadRoom("<layer>"
                           "<test_item id=\"orphan\"/>"
                           "<solve_state>"
                           "  <test_item id=\"a\"/>"
                           "  <solve_block name=\"b1\">"
                           "    <test_item id=\"b1a\"/>"
                           "    <bypass_actions><test_mark tag=\"bypass\"/></bypass_actions>"
                           "    <start_actions><test_mark tag=\"start b1\"/></start_actions>"
                           "    <solve_actions><test_mark tag=\"solve b1\"/></solve_actions>"
                           "  </solve_block>"
                           "  <test_item id=\"c\"/>"
                           "  <solve_block name=\"b2\"><test_item id=\"b2a\"/></solve_block>"
                           "  <test_item id=\"d\"/>"
                           "  <solve_actions><test_mark tag=\"solved\"/></solve_actions>"
                           "  <unsolve_actions><test_mark tag=\"unsolved\"/></unsolve_actions>"
                           "  <all_found_actions><test_mark tag=\"all found\"/></all_found_actions>"
                           "  <solve_state><test_item id=\"nested\"/></solve_state>"
                           "</solve_state>"
                           "<test_item id=\"e\"/>"
                           "<solve_block name=\"stray\"><test_item id=\"in stray\"/></solve_block>"
                           "<start_actions><test_mark tag=\"after start\"/></start_actions>"
                           "<secondary_solve_state name=\"extra\">"
                           "  <test_item id=\"s1\"/>"
                           "  <bypass_actions><test_mark tag=\"nowhere\"/></bypass_actions>"
                           "</secondary_solve_state>"
                           "<test_item id=\"f\"/>"
                           "</layer>");
    const SolveState& main = *room->solveState;
    EXPECT_EQ(itemIds(main.items), (Names{"a", "c", "d", "e"}))
        << "an item after a block or after the section joins the state read last; sections out of place are "
           "skipped with their children";
    ASSERT_EQ(main.blocks.size(), 2u);
    EXPECT_EQ(itemIds(main.blocks[0]->items), (Names{"b1a"}));
    EXPECT_EQ(itemIds(main.blocks[1]->items), (Names{"b2a"}));
    EXPECT_TRUE(main.blocks[0]->bypassActions && main.blocks[0]->startActions && main.blocks[0]->solveActions);
    // The state's solve list comes after b2 has closed. If the block were still open for the
    // reader, the list would land in b2, so this check and the next belong together.
    EXPECT_FALSE(main.blocks[1]->solveActions);
    EXPECT_TRUE(main.solveActions && main.unsolveActions) << "the state's own lists, after its blocks ended";
    EXPECT_FALSE(main.openBlock);
    ASSERT_EQ(room->secondaryStates.size(), 1u);
    EXPECT_EQ(room->secondaryStates[0].name, "extra");
    // The secondary state keeps its item although a list that does not belong there stands next to
    // it. That list is skipped without ending the section, and the later f is still added.
    EXPECT_EQ(itemIds(room->secondaryStates[0].state->items), (Names{"s1", "f"}));
    EXPECT_TRUE(activeSection<profileSections::ItemList>()->allFoundActions);
    // The section marker has to be back at none after the walk. A section left open would change
    // how the elements after it are read.
    EXPECT_EQ(room->sectionStatus, Layer::kNoSection);
    // Each block is created and loaded before the next one is begun. The start, bypass and solve
    // lists are stored, not run, so none of their tags appear.
    EXPECT_EQ(markLog(), (Names{"created b1", "loaded b1", "created b2", "loaded b2", "after start"}));
}

TEST_F(LayerTest, WithoutThePuzzlesAndParticlesTheirSectionsAreReadIntoNothing)
{
    // Both sets of hooks are emptied before the room is made, since a layer gets its solve states
    // and its particle field through them.
    registerLayerSolveHooks(LayerSolveHooks{});
    registerParticleFieldHooks(ParticleFieldHooks{});
    Layer* room = loadRoom("<layer>"
                           "<solve_state>"
                           "  <test_item id=\"a\"/>"
                           "  <solve_block name=\"b1\">"
                           "    <bypass_actions><test_mark tag=\"bypass\"/></bypass_actions>"
                           "    <start_actions><test_mark tag=\"start b1\"/></start_actions>"
                           "  </solve_block>"
                           "  <solve_actions><test_mark tag=\"solved\"/></solve_actions>"
                           "  <unsolve_actions><test_mark tag=\"unsolved\"/></unsolve_actions>"
                           "</solve_state>"
                           "<secondary_solve_state name=\"extra\"><test_item id=\"s1\"/></secondary_solve_state>"
                           "<particle_field width=\"4\" height=\"2\" force=\"10\"/>"
                           "<load_actions><test_mark tag=\"loaded\"/></load_actions>"
                           "</layer>");
    EXPECT_EQ(room->solveState, nullptr);
    EXPECT_TRUE(room->secondaryStates.empty());
    EXPECT_EQ(room->particleField(), nullptr);
    EXPECT_EQ(room->sectionStatus, Layer::kNoSection) << "the walk went past every section";
    // With nothing to solve the answer is true, so such a layer does not hold back a check over
    // the whole stack.
    EXPECT_TRUE(room->updateSolveState()) << "a layer without states is solved";
    // An update has to cope with a missing solve state and a missing field, as both pointers are
    // null here.
    room->update();
    EXPECT_EQ(room->solveTotal(), 0);
    // -1 means that no baseline has been taken, which differs from a baseline of 0 on an evaluated
    // state.
    EXPECT_EQ(room->solveBaseline(), -1);
    EXPECT_EQ(room->blockTotal(), 0);
    // The solve and unsolve lists stood inside skipped sections and must not run, while the load
    // list after them must, which proves that the walk finds the end of each skipped section.
    EXPECT_EQ(markLog(), (Names{"loaded"})) << "no block was created, loaded or run";
}

TEST_F(LayerTest, AWaitingLoadListPausesTheWalkOnlyWhileItWaits)
{
    // The first list asks to wait but ends in its first run, so it costs no pause. The third needs
    // several runs, and if its wait were ignored, next would be logged between begin and end.
    Layer* room = loadRoom("<layer>"
                           "<load_actions wait=\"1\"><test_mark tag=\"quick\"/></load_actions>"
                           "<load_actions><test_mark tag=\"then\"/></load_actions>"
                           "<load_actions wait=\"1\">"
                           "  <test_mark tag=\"begin\"/><test_wait runs=\"3\"/><test_mark tag=\"end\"/>"
                           "</load_actions>"
                           "<load_actions><test_mark tag=\"next\"/></load_actions>"
                           "</layer>");
    EXPECT_EQ(markLog(), (Names{"quick", "then", "begin", "end", "next"}));
    EXPECT_FALSE(room->isLoading());
}

TEST_F(LayerTest, AWaitingLoadListStoppedWithoutItsEndLetsTheWalkGoOn)
{
    // loadRoom would step the load to its end, but this test has to step in halfway, so it packs
    // and creates the layer by itself.
    ASSERT_TRUE(data.pack({{"kesto_win/room/room.kel", kRoomSprites},
                           {"kesto_win/room/room.kls", "<layer>"
                                                       "<load_actions wait=\"1\">"
                                                       "  <test_mark tag=\"begin\"/><test_wait runs=\"50\"/>"
                                                       "  <test_mark tag=\"end\"/>"
                                                       "</load_actions>"
                                                       "<load_actions><test_mark tag=\"next\"/></load_actions>"
                                                       "</layer>"}}));
    Layer* room = new Layer("room", true);
    // Ticks also step the load of preloaded layers, and the layer stays usable after the screen
    // state is reset further down.
    LayerStack::state().preloadList.push_back(room);
    // The number of ticks before the list starts is left open. The limit of 20 stops the loop if
    // the list does not start at all.
    for (int tick = 0; tick < 20 && markLog().empty(); ++tick)
        test::tickScene();
    ASSERT_EQ(markLog(), (Names{"begin"}));
    // One more tick shows that the layer is held by the waiting list: 50 runs are asked for, and
    // few have passed.
    test::tickScene();
    EXPECT_TRUE(room->isLoading());
    // The reset stops the list in the middle, so its end mark will not come. The walk has to see
    // that the run is gone instead of waiting for it forever, and then goes on with the next list.
    resetScreenState();
    EXPECT_GT(ticksToLoad(room), 0) << "every run stopped at the layer transition";
    EXPECT_EQ(markLog(), (Names{"begin", "next"}));
}

TEST_F(LayerTest, ShownAndHiddenListsRunWhenTheLayerChanges)
{
    Layer* room = loadRoom("<layer>"
                           "<shown_actions><test_mark tag=\"shown\"/></shown_actions>"
                           "<hidden_actions><test_mark tag=\"hidden\"/></hidden_actions>"
                           "</layer>");
    room->setShown(false);
    // The second call changes nothing and must not run the hidden list again. The log also shows
    // that the room was shown from the start, without running its shown list while loading.
    room->setShown(false);
    room->setShown(true);
    EXPECT_EQ(markLog(), (Names{"hidden", "shown"}));
}

TEST_F(LayerTest, SpriteSetsANavigationNetworkAndAParticleField)
{
    // The document mixes good and odd input: ghost names no sprite, doors is defined twice, and
    // the three links differ in weight, direction and connection.
    Layer* room = loadRoom("<layer>"
                           "<sprite_set name=\"loot\"><sprite name=\"key\"/><sprite name=\"ghost\"/></sprite_set>"
                           "<sprite_set name=\"doors\"><sprite name=\"door\"/></sprite_set>"
                           "<sprite_set name=\"doors\"><sprite name=\"door\"/><sprite name=\"chest\"/></sprite_set>"
                           "<navigation_network>"
                           "  <node name=\"door\">"
                           "    <link sprite=\"key\" weight=\"3\"/>"
                           "    <link sprite=\"chest\" both_ways=\"0\"/>"
                           "  </node>"
                           "  <node name=\"key\"><link sprite=\"chest\" connected=\"0\" name=\"gate\"/></node>"
                           "</navigation_network>"
                           "<particle_field width=\"4\" height=\"2\" force=\"10\" angle=\"90\" decay_rate=\"1\"/>"
                           "</layer>");
    Sprite* door = room->findSprite("door");
    Sprite* key = room->findSprite("key");
    Sprite* chest = room->findSprite("chest");
    SpriteSet* loot = room->findSpriteSet("loot");
    ASSERT_NE(loot, nullptr);
    ASSERT_EQ(loot->entries.size(), 1u) << "a name that finds no sprite adds nothing";
    EXPECT_EQ(loot->entries[0].sprite, key);
    EXPECT_EQ(loot->entries[0].container, room);
    ASSERT_NE(room->findSpriteSet("doors"), nullptr);
    // The two entries come from the second definition alone. Merging both definitions would give
    // door twice and three entries.
    EXPECT_EQ(room->findSpriteSet("doors")->entries.size(), 2u) << "a later set of the name replaces the first";

    NavigationNetwork* network = room->navigationNetwork();
    ASSERT_NE(network, nullptr);
    // The edges are keyed by the sprite they start from, with several allowed for one key, so
    // equal_range is needed to collect them all.
    auto edgesOf = [network](Sprite* from) {
        std::vector<std::pair<Sprite*, unsigned>> edges;
        auto [first, last] = network->edges.equal_range(from);
        for (auto at = first; at != last; ++at)
            edges.emplace_back(at->second.to, at->second.weight);
        return edges;
    };
    // The link to the key has its weight of 3, and the link to the chest has none given and gets
    // 1.
    EXPECT_EQ(edgesOf(door), (std::vector<std::pair<Sprite*, unsigned>>{{key, 3}, {chest, 1}}));
    // The edge back to the door comes from the door's own link, which carries its weight of 3 both
    // ways. The key's link to the chest is unconnected and adds nothing.
    EXPECT_EQ(edgesOf(key), (std::vector<std::pair<Sprite*, unsigned>>{{door, 3}}))
        << "both ways unless told otherwise; an unconnected link has no edge";
    // Of the two links that lead to the chest, one is limited to one direction and the other is
    // unconnected, so there is no way out of it.
    EXPECT_TRUE(edgesOf(chest).empty());
    ASSERT_EQ(network->links.count("gate"), 1u) << "a named link is kept to be connected later";
    EXPECT_EQ(network->links["gate"].to, chest);

    ParticleField* field = room->particleField();
    ASSERT_NE(field, nullptr);
    // The nodes are the corners of the cells: 4 by 2 cells need 5 by 3 nodes, which makes 15.
    ASSERT_EQ(field->grid.size(), 15u);
    Clock* clock = Clock::get("");
    std::uint32_t now = clock->now();
    // The field moves by elapsed time, so the clock has to advance before the update. The
    // difference is unsigned and stays right even if the counter wraps between the two readings.
    while (clock->now() - now < 500) {
        Sleep(100);
        updateGlobalTime();
    }
    room->update();
    // Node 7 is the centre of the 5 by 3 grid. The expected value uses the elapsed time that the
    // field itself recorded, because the loop may overshoot 500: an elapsed 500 would give 10 *
    // 500 * 0.001, so 5.
    EXPECT_NEAR(field->grid[7].x, 10.0f * static_cast<float>(field->lastElapsed) * 0.001f, 1e-3f)
        << "the force, turned right, pushes every node with the layer's update";
}

TEST_F(LayerTest, SpriteSetsOfALayer)
{
    Layer* room = loadRoom("<layer><sprite_set name=\"loot\"><sprite name=\"key\"/></sprite_set></layer>");
    // A name that is taken gives null instead of the existing set, so a caller that wants the old
    // one has to use findSpriteSet.
    EXPECT_EQ(room->addSpriteSet("loot"), nullptr) << "the existing set stays";
    SpriteSet* extra = room->addSpriteSet("extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(room->findSpriteSet("extra"), extra);
    // The result tells whether the layer held the set, so removing it a second time is answered
    // with false.
    EXPECT_TRUE(room->removeSpriteSet(extra));
    EXPECT_FALSE(room->removeSpriteSet(extra));

    // A set of another layer loses the room's members when the room goes.
    Layer* hall = new Layer("hall", false);
    LayerStack::insert(hall, nullptr);
    SpriteSet* mixed = hall->addSpriteSet("mixed");
    mixed->addSprite(room->findSprite("door"), room);
    // The count marks the set as in use. While it is above 0 the key is refused without an error,
    // and door stays the single member.
    mixed->busyCount = 1;
    mixed->addSprite(room->findSprite("key"), room);
    EXPECT_EQ(mixed->entries.size(), 1u) << "a busy set takes no member";
    // Removing the room destroys the sprites that the hall's set points to. The busy mark has to
    // give way here, since keeping the entry would leave a dangling pointer.
    LayerStack::remove(room);
    EXPECT_TRUE(mixed->entries.empty()) << "even while busy";
}

TEST_F(LayerTest, SecondaryStatesShareTheirFiguresByName)
{
    Layer room("room", false);
    auto secondary = [&room](const std::string& name, int targets, int solved) {
        room.addSecondaryState(name)->items.push_back(new test::TestSolveItem("", targets, solved));
    };
    // Two states may have the same name. Their figures are 1 of 4 and 2 of 2, so the sums can be
    // told from either one alone.
    secondary("twin", 4, 1);
    secondary("twin", 2, 2);
    EXPECT_EQ(room.solveBlock("twin"), room.secondaryStates[0].state.get()) << "the first of the name";
    EXPECT_EQ(room.solveBlock(""), room.solveState.get());
    EXPECT_EQ(room.solveBlock("none"), nullptr);
    // Before any evaluation the sum over the secondary states starts from 0, while the main state
    // reports -1 for a missing baseline. Callers cannot use one test for both.
    EXPECT_EQ(room.blockBaseline(), 0) << "none evaluated yet: 0, not -1";
    EXPECT_EQ(room.solveBaseline(), -1);

    test::DisplaySprite display(4);
    // A display set by name goes to every state of that name, not just to the first one that
    // solveBlock returns. The layer's own block display stays unset.
    room.setSecondaryDisplay(&display, true, "twin");
    EXPECT_EQ(room.secondaryStates[0].display, &display);
    EXPECT_EQ(room.secondaryStates[1].display, &display);
    EXPECT_TRUE(room.secondaryStates[1].fromZero);
    EXPECT_EQ(room.blockDisplay, nullptr);

    // The result speaks for the main state alone: the first twin is at 1 of 4 and the answer is
    // still true. The same call evaluates the secondary states, giving 4 + 2 targets, 1 + 2 solved
    // and a baseline of 3.
    EXPECT_TRUE(room.updateSolveState()) << "an empty main state is solved";
    EXPECT_EQ(room.solveBaseline(), 0);
    EXPECT_EQ(room.blockTotal(), 6);
    EXPECT_EQ(room.blockCount(), 3);
    EXPECT_EQ(room.blockBaseline(), 3);
    // This raises the solved count from 3 to 5, but the baseline must stay at 3, because progress
    // is measured from where it first stood.
    static_cast<test::TestSolveItem*>(room.secondaryStates[0].state->items[0])->solved = 3;
    room.updateSolveState();
    EXPECT_EQ(room.blockBaseline(), 3) << "a baseline is taken once";
    room.updateSolveBlocks();
    // Both states write to the same display in turn, so the later one decides what is seen. Pages
    // are numbered from 0, and the last of four is 3.
    EXPECT_EQ(display.page(), 3u) << "the second state of the name: 2 of 2 shows the last page";
}

TEST_F(LayerTest, LoadingALayerWhoseRemovalIsPendingReusesIt)
{
    Layer* pending = loadRoom("<layer/>");
    SpriteContainer* top = loadLayer("top", true, true, nullptr);
    int answers = 0;
    // The handler plays the part of whoever holds a pending removal: it is asked by name and
    // answers by writing the layer through the result pointer. Leaving the result alone means that
    // there is nothing to reuse.
    int id = Event<EventCancelPendingRemoveLayerArgListType>::connect(
        [pending, &answers](const EventCancelPendingRemoveLayerArgListType& args) {
            ++answers;
            if (args.name == "room")
                *args.result = pending;
        });
    // The room was at the bottom with top above it. Reusing it returns the same pointer and moves
    // it over top, as a new layer would have been placed.
    EXPECT_EQ(loadLayer("room", true, true, nullptr), pending);
    EXPECT_EQ(LayerStack::top(), pending) << "moved to the place asked for";
    EXPECT_EQ(LayerStack::below(pending), top);
    EXPECT_FALSE(pending->isLoading()) << "not loaded again";
    // The question is raised for this name too, which makes two answers, but the handler offers
    // nothing and a new layer is created.
    Layer* fresh = loadLayer("cellar", true, false, nullptr);
    EXPECT_NE(fresh, nullptr);
    EXPECT_FALSE(LayerStack::contains(fresh)) << "a layer to preload is not put on the stack";
    EXPECT_EQ(answers, 2);
    // Nothing else holds this layer, as it was not put on the stack, so the test has to delete it.
    delete fresh;
    Event<EventCancelPendingRemoveLayerArgListType>::disconnect(id);
}

TEST_F(LayerTest, SetScreenReplacesTheStackOnlyWithAScreenThatExists)
{
    ASSERT_TRUE(data.pack({{"kesto_win/room/room.kel", kRoomSprites},
                           {"kesto_win/hall/hall.kel", "<layer/>"},
                           {"kesto_win/hall/hall.kls", "<layer><start_actions><test_mark tag=\"hall\"/>"
                                                       "</start_actions></layer>"}}));
    // Counts the screen changes that really take place: one for the room, none for the failed
    // attempt and one for the hall.
    int transitions = 0;
    int id = Event<EventLayerTransitionArgListType>::connect(
        [&transitions](const EventLayerTransitionArgListType&) { ++transitions; });
    EXPECT_TRUE(setScreen("room"));
    SpriteContainer* room = LayerStack::top();
    // The check for the sprite file has to come before the old screen is taken down. Otherwise a
    // wrong name would leave an empty stack.
    EXPECT_FALSE(setScreen("attic")) << "no sprite file: nothing changes";
    EXPECT_EQ(LayerStack::top(), room);
    EXPECT_EQ(transitions, 1);

    // Posted, the change waits for the next tick. The room is gone after it, so the hall is alone
    // on the stack, and its start list runs as it loads.
    postEvent<EventSetScreenArgListType>(std::string("hall"));
    test::tickScene();
    ASSERT_EQ(LayerStack::state().stack.size(), 1u);
    EXPECT_EQ(LayerStack::bottomName(), "hall");
    EXPECT_GT(ticksToLoad(LayerStack::top()), 0);
    EXPECT_EQ(markLog(), (Names{"hall"}));
    EXPECT_EQ(transitions, 2);
    Event<EventLayerTransitionArgListType>::disconnect(id);
}

TEST_F(LayerTest, TheTopmostScreenLoadsBeforeAnythingElseHappens)
{
    // stuck asks for a single run of its waiting list, but that run comes from a tick, which
    // cannot happen while the program is held in the load.
    ASSERT_TRUE(data.pack(
        {{"kesto_win/menu/menu.kel", kRoomSprites},
         {"kesto_win/menu/menu.kls", "<layer><action_list name=\"ready\"><test_mark tag=\"ready\"/></action_list>"
                                     "</layer>"},
         {"kesto_win/stuck/stuck.kel", "<layer/>"},
         {"kesto_win/stuck/stuck.kls", "<layer><load_actions wait=\"1\"><test_wait runs=\"1\"/></load_actions>"
                                       "</layer>"}}));
    // This gives the stack a layer, so that finding it empty later shows that the topmost screen
    // took the place of the old one.
    loadLayer("room", true, true, nullptr);
    // The list is resolved without a context: a bare name is looked for only
    // among the resident containers, a name after ':' also in the screen.
    postEvent<EventSetTopmostScreenArgListType>(std::string("menu"), true, std::string("ready"));
    DeferredCallQueue::instance().run();
    EXPECT_TRUE(markLog().empty());
    postEvent<EventSetTopmostScreenArgListType>(std::string("menu"), true, std::string(":ready"));
    DeferredCallQueue::instance().run();
    SpriteContainer* menu = LayerStack::state().topmostLayer;
    ASSERT_NE(menu, nullptr);
    // No tick has run since the event was handled, so the whole load took place inside the
    // handler.
    EXPECT_FALSE(menu->isLoading());
    EXPECT_TRUE(LayerStack::state().stack.empty());
    EXPECT_EQ(markLog(), (Names{"ready"})) << "the list runs once the screen has loaded";

    // A screen without files loads at once; the screen before it goes.
    setTopmostScreen("missing", false, "");
    // A screen without any documents still fills the slot, unlike setScreen, which refuses a name
    // that has no sprite file.
    ASSERT_NE(LayerStack::state().topmostLayer, nullptr);
    EXPECT_EQ(LayerStack::state().topmostLayer->name, "missing");
    EXPECT_FALSE(LayerStack::state().topmostLayer->isLoading());

    // A load that cannot end while nothing else runs holds the program for a
    // bounded time, then goes on over the ticks.
    DWORD before = GetTickCount();
    setTopmostScreen("stuck", false, "");
    SpriteContainer* stuck = LayerStack::state().topmostLayer;
    EXPECT_TRUE(stuck->isLoading());
    // GetTickCount counts milliseconds, so the program is held for one minute at most. The
    // unsigned difference holds even if the counter wraps in between.
    EXPECT_EQ(GetTickCount() - before, 60000u);
    // Once ticks run again the waiting list gets its run and the load ends normally, so giving up
    // the hold does not give up the screen.
    EXPECT_GT(ticksToLoad(stuck), 0);
}

} // namespace
} // namespace kesto
