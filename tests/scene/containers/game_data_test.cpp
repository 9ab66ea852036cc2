// The game data from kesto-pack data: its colours and screen sequences, its
// loading screen and resource layers holding its walk, the resources any
// document may hold ("if", "sprite", the named lists, sets and sequences and
// the start list), and its load over the ticks.

#include "core/deferred_call_queue.h"
#include "core/element_registries.h"
#include "core/event.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/named_lookup.h"
#include "scene/sprites/sprite.h"
#include "state/flags_section.h"
#include "state/profile.h"
#include "tests/support/layer_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Names = std::vector<std::string>;

// Loads the game data and other documents from packed files and checks what their elements leave
// behind. GameData::loadStep walks the document in file order; an element that has to load a
// screen or a resource layer holds the walk, and what follows it is not read until that has
// loaded. A test steps the load itself or lets the scene's ticks do it. The instance, the layer
// stack, the flags and the mark log are shared state, so archives are packed and flags set before
// the load begins.
class GameDataTest : public test::LayerScene {
protected:
    // Loads the game data to its end, running the scene between steps.
    static GameData* loadGameData()
    {
        GameData* gameData = GameData::instance();
        // loadStep answers true while more remains. The scene runs between the steps and not after
        // the last one; the bound of 100 stops a load that hangs, and the check below then reports
        // it.
        for (int step = 0; step < 100 && gameData->loadStep(); ++step)
            test::tickScene();
        EXPECT_FALSE(gameData->isLoading());
        return gameData;
    }

    template <class Map>
    static Names keysOf(const Map& map)
    {
        // The keys come out in the map's own order; the callers here expect a single key, so that
        // order does not matter to them.
        Names keys;
        for (const auto& entry : map)
            keys.push_back(entry.first);
        return keys;
    }
};

TEST_F(GameDataTest, ColoursAndScreenSequencesAreRead)
{
    ASSERT_TRUE(data.pack({{"kesto_win/gamedata.kls",
                            "<gamedata>"
                            "<colors>"
                            "  <color name=\"red\" red=\"255\" green=\"0\" blue=\"0\"/>"
                            "  <color name=\"glass\" green=\"16\" alpha=\"128\"/>"
                            "  <color name=\"wide\" red=\"257\" blue=\"-1\"/>"
                            "  <color red=\"1\"/>"
                            "</colors>"
                            "<screen_sequence name=\"intro\">"
                            "  <step bypass=\"seen\"><screen name=\"logo\"/><screen name=\"logo2\"/></step>"
                            "  <step/>"
                            "</screen_sequence>"
                            "</gamedata>"}}));
    GameData* gameData = loadGameData();
    EXPECT_EQ(gameData->namedColors["red"], 0xFFFF0000u);
    EXPECT_EQ(gameData->namedColors["glass"], 0x80001000u) << "alpha 255 only when absent";
    // 257 is 0x101 and keeps 0x01, -1 keeps 0xFF and the missing green is 0. Packed as alpha, red,
    // green, blue with the default alpha of 255 this makes 0xFF0100FF.
    EXPECT_EQ(gameData->namedColors["wide"], 0xFF0100FFu) << "the low 8 bits of each";
    EXPECT_EQ(gameData->namedColors[""], 0xFF010000u) << "no name: the empty name";
    // An ASSERT, so that a sequence that was not read ends the test before it is looked up by
    // name.
    ASSERT_EQ(gameData->screenSequences.count("intro"), 1u);
    // A step is a row of strings, the bypass flag first and the screens after it. The empty step
    // keeps its place as a row holding just an empty flag.
    EXPECT_EQ(gameData->screenSequences["intro"],
              (ScreenSequence{{"seen", "logo", "logo2"}, {""}}));
}

TEST_F(GameDataTest, TheInstanceIsMadeOnceAndJoinsTheCacheOnce)
{
    GameData* first = GameData::instance();
    EXPECT_EQ(GameData::instance(), first);
    // The instance was asked for twice by now; finding it once in the list shows that the second
    // call added nothing.
    EXPECT_EQ(LayerStack::state().cacheList, (LayerStack::ContainerList{first}));
    EXPECT_EQ(LayerStack::findByName("GameData"), first);
    EXPECT_EQ(first->loadState, 3) << "no sprite file of its own";
}

TEST_F(GameDataTest, AMissingDocumentLeavesTheGameDataEmptyAndRunsItsStartActions)
{
    // Nothing is packed and the test calls no loadStep: the posted event and the ticks have to
    // bring the load to its end, so the hooks must be connected before the event.
    GameData::connectStartupHooks();
    postEvent<EventLoadGameDataArgListType>();
    // Ten ticks leave room to spare: the next test counts two for a load that does have a
    // document.
    for (int tick = 0; tick < 10; ++tick)
        test::tickScene();
    EXPECT_FALSE(GameData::instance()->isLoading());
    EXPECT_TRUE(GameData::instance()->namedColors.empty());
}

TEST_F(GameDataTest, TheLoadEventWalksOneStepPerTickThenRunsTheStartLists)
{
    GameData::connectStartupHooks();
    ASSERT_TRUE(data.pack({{"kesto_win/gamedata.kls",
                            "<gamedata>"
                            "<action_list name=\"first\"><test_mark tag=\"first\"/></action_list>"
                            "<start_actions><test_mark tag=\"after\"/></start_actions>"
                            "</gamedata>"}}));
    // The name refers to a list in the document, which has not been read yet, so it can be
    // resolved only once the walk has declared that list.
    GameData::instance()->startActionsRef = "first";
    postEvent<EventLoadGameDataArgListType>();
    int ticks = 0;
    // The log is looked at before the counter goes up, so ticks is the number run when the first
    // mark appears: 1, still empty, 2, marked. Without a mark the loop ends with ticks at 20.
    while (markLog().empty() && ++ticks < 20)
        test::tickScene();
    EXPECT_EQ(ticks, 2) << "the request, then the read with the walk";
    // The loop stops at the first tick that leaves a mark, so finding both marks means that both
    // lists ran in that tick, the referenced one before the document's own.
    EXPECT_EQ(markLog(), (Names{"first", "after"}));
}

TEST_F(GameDataTest, TheLoadingScreenHoldsTheWalkUntilItHasLoaded)
{
    // The colour stands after the loading screen in the document, so its absence shows that the
    // walk is still held there.
    ASSERT_TRUE(data.pack({{"kesto_win/gamedata.kls", "<gamedata>"
                                                      "<loading_screen screen=\"loading\"/>"
                                                      "<colors><color name=\"after\"/></colors>"
                                                      "</gamedata>"},
                           {"kesto_win/loading/loading.kel", "<layer/>"},
                           {"kesto_win/loading/loading.kls", "<layer><start_actions>"
                                                             "<test_mark tag=\"loading screen\"/>"
                                                             "</start_actions></layer>"}}));
    GameData* gameData = GameData::instance();
    // Ends with the step that makes the screen, without ticking the scene again, so the checks
    // below start while the walk is held at that element.
    while (gameData->loadStep() && !gameData->loadingScreen)
        test::tickScene();
    Layer* screen = gameData->loadingScreen;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->name, "loading");
    // The scene is not ticked in here: the screen is on no list, so its load moves on through the
    // game data's own steps.
    while (screen->isLoading()) {
        EXPECT_TRUE(gameData->namedColors.empty()) << "the colours wait for the loading screen";
        gameData->loadStep();
    }
    loadGameData();
    EXPECT_EQ(gameData->namedColors.count("after"), 1u);
    // A single entry: the screen's start actions ran once, though the game data went on stepping
    // after the screen had loaded.
    EXPECT_EQ(markLog(), (Names{"loading screen"}));
    EXPECT_EQ(gameDataLoadingScreen(), screen);
    EXPECT_FALSE(LayerStack::contains(screen)) << "owned by the game data, on no list";
}

TEST_F(GameDataTest, AResourceLayerHoldsTheWalkUntilItsDocumentHasLoaded)
{
    // There are two levels here: the game data asks for extras, and the document of extras asks
    // for a layer of its own. In that second name (layer) becomes extras, which gives extras_more.
    ASSERT_TRUE(data.pack(
        {{"kesto_win/gamedata.kls", "<gamedata>"
                                    "<resource_layer resource=\"extras\"/>"
                                    "<colors><color name=\"after\"/></colors>"
                                    "</gamedata>"},
         {"kesto_win/extras/extras.kls", "<resources>"
                                         "<action_list name=\"shared\"><test_mark tag=\"shared\"/></action_list>"
                                         "<resource_layer resource=\"(layer)_more\"/>"
                                         "<start_actions><test_mark tag=\"never\"/></start_actions>"
                                         "</resources>"},
         {"kesto_win/extras_more/extras_more.kls", "<resources/>"}}));
    GameData* gameData = GameData::instance();
    // No scene tick here either: loadStep alone brings the resource layers along. The inner
    // condition leaves out the steps before extras exists and those after it has loaded, when the
    // colours may be there.
    while (gameData->loadStep()) {
        SpriteContainer* extras = LayerStack::findByName("extras");
        if (extras && extras->isLoading()) {
            EXPECT_TRUE(gameData->namedColors.empty());
        }
    }
    EXPECT_EQ(gameData->namedColors.count("after"), 1u);
    ASSERT_NE(LayerStack::findByName("extras_more"), nullptr) << "the name made with the loading layer's";
    // The game data, extras and extras_more: resource layers stay in the cache after their load.
    EXPECT_EQ(LayerStack::state().cacheList.size(), 3u);
    EXPECT_TRUE(findActionList("shared", nullptr)) << "resident resources are found from anywhere";
    // The flag is set although nothing ran, which fits the empty log: the list with the tag
    // "never" was passed over.
    EXPECT_TRUE(LayerStack::findByName("extras")->afterStartActions) << "a resource layer runs no start list";
    EXPECT_TRUE(markLog().empty());
}

TEST_F(GameDataTest, ExitWhileTheWalkWaitsForAResourceLayer)
{
    ASSERT_TRUE(data.pack({{"kesto_win/gamedata.kls", "<gamedata><resource_layer resource=\"slow\"/></gamedata>"},
                           {"kesto_win/slow/slow.kls", "<resources/>"}}));
    GameData* gameData = GameData::instance();
    // Steps just until the layer exists, so that the shutdown meets a walk still held on a layer
    // that is loading.
    while (gameData->loadStep() && !LayerStack::findByName("slow")) {
    }
    ASSERT_TRUE(LayerStack::findByName("slow")->isLoading());
    LayerStack::shutdown();
    EXPECT_TRUE(LayerStack::state().cacheList.empty()) << "the resource layer went first, the walk then";
}

TEST_F(GameDataTest, ScreenSequencesSkipBypassedAndMissingSteps)
{
    // Step 1 is bypassed by its flag and step 2 names a screen without files. Step 3 passes over
    // "missing" and shows title, the first of its screens that has a file. The flag of step 4 is
    // set nowhere, so that step counts. A sprite file alone is enough for a screen to be found.
    ASSERT_TRUE(data.pack({{"kesto_win/gamedata.kls",
                            "<gamedata><screen_sequence name=\"intro\">"
                            "  <step bypass=\"seen_logo\"><screen name=\"logo\"/></step>"
                            "  <step><screen name=\"nowhere\"/></step>"
                            "  <step><screen name=\"missing\"/><screen name=\"title\"/><screen name=\"logo\"/></step>"
                            "  <step bypass=\"unset\"><screen name=\"logo\"/></step>"
                            "</screen_sequence></gamedata>"},
                           {"kesto_win/logo/logo.kel", "<layer/>"},
                           {"kesto_win/title/title.kel", "<layer/>"}}));
    activeSection<profileSections::Flags>()->saved.insert("seen_logo");
    GameData* gameData = loadGameData();
    gameData->playScreenSequence("unknown");
    // The queue is run although the sequence is unknown, so that a call deferred by mistake would
    // show up as a layer on the stack.
    DeferredCallQueue::instance().run();
    EXPECT_TRUE(LayerStack::state().stack.empty());

    gameData->playScreenSequence("intro");
    EXPECT_TRUE(LayerStack::state().stack.empty()) << "the first step waits for the next tick";
    // Starting a sequence only defers its first step; running the queue by hand carries it out, so
    // the test decides when each change of screen happens.
    DeferredCallQueue::instance().run();
    EXPECT_EQ(LayerStack::bottomName(), "title") << "a bypassed step, a step without screens";
    postEvent<EventSetNextScreenArgListType>();
    DeferredCallQueue::instance().run();
    EXPECT_EQ(LayerStack::bottomName(), "logo");
    // The new screen takes the place of the old one and is not laid on top of it.
    EXPECT_EQ(LayerStack::state().stack.size(), 1u);
    // Asking for a next screen past the end leaves the current one up; it does not empty the
    // stack.
    postEvent<EventSetNextScreenArgListType>();
    DeferredCallQueue::instance().run();
    EXPECT_EQ(LayerStack::bottomName(), "logo") << "the sequence has run out";
}

// A document of its own walked through the base registry for each case.
class IfElementTest : public test::LayerScene {
protected:
    // A document "docN" of the body, N counting from 1.
    void walk(const std::string& body)
    {
        // The counter goes up before it is used, so the first document is doc1. Folder and file
        // both carry the container's name, which is where a container looks for its document.
        std::string name = "doc" + std::to_string(++documents_);
        files_.push_back({"kesto_win/" + name + "/" + name + ".kls", "<doc>" + body + "</doc>"});
        names_.push_back(name);
    }

    // Packs every document and loads each; the action lists each declared.
    std::vector<Names> load()
    {
        // Everything is packed in one go, so walk has to be called for every document first.
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(data.pack(files_));
        std::vector<Names> declared;
        // Each document is loaded to its end before the next is made, and the results keep the
        // order of the walk calls, so callers can match them by index.
        for (const std::string& name : names_) {
            auto* document = new test::TestContainer(baseElementRegistry(), name, true);
            LayerStack::insert(document, nullptr);
            EXPECT_GT(test::ticksToLoad(document), 0);
            Names lists;
            // The lists show which way the walk went: an action list inside a part that was
            // skipped is not declared and leaves no name.
            for (const auto& entry : document->actionLists)
                lists.push_back(entry.first);
            declared.push_back(lists);
        }
        return declared;
    }

private:
    int documents_ = 0;
    test::DataFiles files_;
    Names names_;
};

TEST_F(IfElementTest, ChildrenAreWalkedByTheFlag)
{
    globalFlags().insert("on");
    // This flag is for the last case, which is the ninth document: there (layer) becomes doc9. A
    // case added in front of it changes that number, and this flag has to change with it.
    globalFlags().insert("doc9_seen");
    // This one is in the profile but not among the global flags. The test does not mark the
    // profiles as read, so the eighth case finds the flag off and declares nothing.
    activeSection<profileSections::Flags>()->saved.insert("saved");
    struct Case {
        std::string body;
        Names walked;
    };
    // With the flag on, a true element replaces the other children: the fifth case gives t and
    // leaves a out. Without one the direct children are walked and a false element is skipped, as
    // in the first case. With the flag off just the false element is walked: the second case gives
    // b, and the sixth, which has none, gives nothing.
    const Case cases[] = {
        {"<if flag=\"on\"><action_list name=\"a\"/><false><action_list name=\"b\"/></false></if>", {"a"}},
        {"<if flag=\"off\"><action_list name=\"a\"/><false><action_list name=\"b\"/></false></if>", {"b"}},
        {"<if flag=\"on\"><false><action_list name=\"b\"/></false></if>", {}},
        {"<if flag=\"off\"><false><action_list name=\"b\"/></false></if>", {"b"}},
        {"<if flag=\"on\"><true><action_list name=\"t\"/></true><action_list name=\"a\"/></if>", {"t"}},
        {"<if flag=\"off\"><true><action_list name=\"t\"/></true><action_list name=\"a\"/></if>", {}},
        {"<if flag=\"on\"><action_list name=\"a\"/></if>", {"a"}},
        {"<if flag=\"saved\"><action_list name=\"a\"/></if>", {}},
        {"<if flag=\"(layer)_seen\"><action_list name=\"a\"/></if>", {"a"}},
    };
    for (const Case& c : cases)
        walk(c.body);
    std::vector<Names> declared = load();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(declared[i], cases[i].walked) << cases[i].body;
}

TEST_F(IfElementTest, OnceTheProfilesAreReadTheActiveProfilesFlagsCount)
{
    // This switch makes the profile's flags count; in the test above the same saved flag gave
    // nothing.
    ProfileManager::profilesReloaded = true;
    globalFlags().insert("global");
    activeSection<profileSections::Flags>()->saved.insert("saved");
    walk("<if flag=\"saved\"><action_list name=\"a\"/></if>");
    walk("<if flag=\"global\"><action_list name=\"a\"/></if>");
    walk("<if flag=\"\"><action_list name=\"a\"/></if>");
    // The global flags still count beside the profile's, so the first two documents both declare
    // a. An empty flag name counts as not set.
    EXPECT_EQ(load(), (std::vector<Names>{{"a"}, {"a"}, {}}));
}

TEST_F(GameDataTest, ResourcesOfAnyDocument)
{
    // The sprite elements cover a known set, no set, an unknown set and a sprite that the layer
    // does not have. The last one, ghost, must not keep the load from finishing.
    ASSERT_TRUE(data.pack({{"kesto_win/room/room.kel", "<layer version=\"2\">"
                                                       "<test_picture name=\"door\"/><test_picture name=\"key\"/>"
                                                       "<test_picture name=\"chest\"/></layer>"},
                           {"kesto_win/room/room.kls", "<layer>"
                                                       "<action_set name=\"glow\"/>"
                                                       "<action_sequence name=\"tour\"/>"
                                                       "<action_list><test_mark tag=\"nameless\"/></action_list>"
                                                       "<sprite name=\"door\" action_set=\"glow\"/>"
                                                       "<sprite name=\"key\"/>"
                                                       "<sprite name=\"chest\" action_set=\"unknown\"/>"
                                                       "<sprite name=\"ghost\" action_set=\"glow\"/>"
                                                       "</layer>"}}));
    Layer* room = loadLayer("room", true, true, nullptr);
    ASSERT_GT(test::ticksToLoad(room), 0);
    EXPECT_EQ(keysOf(room->actionSets), (Names{"glow"}));
    EXPECT_EQ(keysOf(room->actionSequences), (Names{"tour"}));
    EXPECT_EQ(keysOf(room->actionLists), (Names{""})) << "no name: the empty name";
    // The door refers to the layer's own glow and gets no separate set.
    EXPECT_EQ(room->findSprite("door")->actionSet, room->actionSets["glow"]);
    // The key names no set and the chest an unknown one. Both must still end up with a set, and
    // neither may be glow, or actions meant for one sprite would be shared with the door.
    SharedPtr<ActionSet> keySet = room->findSprite("key")->actionSet;
    SharedPtr<ActionSet> chestSet = room->findSprite("chest")->actionSet;
    EXPECT_TRUE(keySet && chestSet) << "without a set of the name, the element's own";
    EXPECT_FALSE(keySet == room->actionSets["glow"] || chestSet == room->actionSets["glow"]);
}

} // namespace
} // namespace kesto
