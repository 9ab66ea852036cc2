// The screen changes: "set_screen" (the posted removal of the stack, the load
// step behind it, the saved screen, the loading screen), the topmost screen
// of "set_loading_screen" and "remove_loading_screen", and the screen
// sequences.

#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "state/current_screen_section.h"
#include "state/profile.h"
#include "tests/support/layer_stack_probes.h"
#include "tests/support/packed_data.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

using test::DataFiles;
using test::DestroyedLog;
using test::markLog;
using test::Names;
using test::stackNames;
using test::tickScene;

// Has no load list, so its two marks tell apart when its start list ran and when it was hidden.
constexpr const char* kVeil = "<layer>"
                              "<hidden_actions><test_mark tag=\"veil hidden\"/></hidden_actions>"
                              "<start_actions><test_mark tag=\"veil starts\"/></start_actions>"
                              "</layer>";
// A screen whose load waits a few ticks for its load list.
constexpr const char* kSlowScreen = "<layer>"
                                    "<load_actions wait=\"1\"><test_wait runs=\"3\"/></load_actions>"
                                    "<action_list name=\"setup\"><test_mark tag=\"b setup\"/></action_list>"
                                    "<start_actions><test_mark tag=\"b starts\"/></start_actions>"
                                    "</layer>";

// The tests move a posted change on in two ways. DeferredCallQueue::run() carries out the posted
// work alone, so a test can look at the scene between the dispatch and the load; tickScene() moves
// the whole scene on by a tick, which also brings a posted removal about. The mark log gives the
// order in which the action lists ran, and a DestroyedLog records the names of layers destroyed
// while it is in scope.
class ScreenChangeTest : public test::ScreenActionScene {
protected:
    // Joins the file groups of the layers into one list, because the whole set goes to a single
    // data.pack call. The result must be checked before a screen is loaded, hence the ASSERT_TRUE
    // around the calls.
    bool pack(std::initializer_list<DataFiles> layers)
    {
        DataFiles files;
        for (const DataFiles& layer : layers)
            files.insert(files.end(), layer.begin(), layer.end());
        return data.pack(files);
    }

    static SpriteContainer* topmost() { return LayerStack::state().topmostLayer; }

    // A loaded layer in the topmost slot.
    static Layer* loadedTopmost(const std::string& name)
    {
        // The third argument is false here, unlike in the layers that ScreenLoadTest loads for its
        // stack: this one gets its place from putTopmost.
        Layer* layer = loadLayer(name, true, false, nullptr);
        LayerStack::putTopmost(layer);
        // Ticks the scene until the layer has loaded, so its start list has already left marks
        // when this returns. The check is an EXPECT because a fatal gtest assertion needs a
        // function that returns void.
        EXPECT_GT(test::ticksToLoad(layer), 0);
        return layer;
    }
};

TEST_F(ScreenChangeTest, TheListGoesOnOverTheOldStackAndTheScreenLoadsAtTheNextDispatch)
{
    ASSERT_TRUE(pack({layerFiles("hall"), layerFiles("cellar"), layerFiles("veil", kVeil), layerFiles("b", kSlowScreen)}));
    Layer* hall = loadedLayer("hall");
    loadedLayer("cellar");
    Layer* veil = loadedTopmost("veil");
    // Loading the veil ran its start list; without the clear, "veil starts" would lead the marks
    // compared below.
    markLog().clear();

    Names seen;
    // The second action runs in the same pass as set_screen, before the queue is dispatched, and
    // copies the stack's names at that moment into `seen`.
    auto list = test::listOf({makeAction(R"(<set_screen screen="b" setup_actions="setup"/>)").release(),
                              new test::FunctionAction([&seen](Context*, void**) {
                                  seen = stackNames();
                                  return kActionDone;
                              })});
    EXPECT_TRUE(runActionList(Context{hall}, nullptr, nullptr, list, nullptr));
    EXPECT_EQ(seen, (Names{"hall", "cellar"})) << "the actions after it still see the old stack";

    // Begun after the list has run, so it records just what the dispatch and the later ticks
    // destroy.
    DestroyedLog destroyed;
    // Runs the queue directly instead of ticking, so that b can be seen on the stack while its
    // load has yet to end.
    DeferredCallQueue::instance().run();
    EXPECT_EQ(destroyed.names, (Names{"cellar", "hall"})) << "every layer of the stack, from the top";
    EXPECT_EQ(stackNames(), (Names{"b"}));
    EXPECT_EQ(topmost(), veil) << "the topmost layer stays";
    SpriteContainer* b = LayerStack::top();
    int ticks = 0;
    // The limit of 100 keeps a load that never ends from hanging the test; the assertion after the
    // loop then reports it.
    while (b->isLoading() && ticks < 100) {
        EXPECT_TRUE(markLog().empty()) << "nothing of b runs before it has loaded";
        tickScene();
        ++ticks;
    }
    ASSERT_FALSE(b->isLoading());
    // The load list of b waits for three runs, and wait="1" makes the load wait for the list. A
    // load that ignored its list would end sooner and fail here.
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(markLog(), (Names{"b setup", "b starts", "veil hidden"}))
        << "its setup list, then its start list; the load step, which survived the removal, then hides the "
           "topmost layer";
    // The veil was hidden in the tick that finished the load, but its removal is posted, so it
    // takes one more tick to empty the slot.
    tickScene();
    EXPECT_EQ(topmost(), nullptr);
    EXPECT_EQ(destroyed.names.back(), "veil");
    // Both the list's run and the load step's run must have ended; a record left over would be a
    // step still waiting.
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

TEST_F(ScreenChangeTest, RestoreLoadsTheSavedScreenWhenItsLayerFileExists)
{
    ASSERT_TRUE(pack({layerFiles("saved"), layerFiles("given")}));
    struct Case {
        const char* savedScreen;
        const char* restore;
        const char* loaded;
    };
    // The saved name wins when restore is "1", the name is not empty and its layer is packed. For
    // example, "missing" with restore="1" falls back to "given" because no such layer was packed,
    // and "saved" without the attribute is ignored, so restoring is off by default.
    const Case cases[] = {
        {"saved", "restore=\"1\"", "saved"}, {"", "restore=\"1\"", "given"},
        {"missing", "restore=\"1\"", "given"}, {"saved", "restore=\"0\"", "given"},
        {"saved", "", "given"},
    };
    for (const Case& c : cases) {
        // Set in every pass, so that no case depends on the name an earlier one left in the
        // profile section.
        activeSection<profileSections::CurrentScreen>()->screen = c.savedScreen;
        runActions(nullptr, std::string("<set_screen screen=\"given\" ") + c.restore + "/>");
        DeferredCallQueue::instance().run();
        // The whole stack is compared, so the pass also fails if the screen of the previous case
        // was not removed.
        EXPECT_EQ(stackNames(), (Names{c.loaded})) << c.savedScreen << " " << c.restore;
    }
}

TEST_F(ScreenChangeTest, ALoadingScreenShowsAboveWhileTheScreenLoadsThenGoes)
{
    ASSERT_TRUE(pack({layerFiles("veil", kVeil), layerFiles("b", kSlowScreen), layerFiles("old")}));
    loadedLayer("old");
    markLog().clear();
    runActions(nullptr, R"(<set_screen screen="b" loading_screen="veil" setup_actions="setup"/>)");
    // One dispatch clears the old stack and puts the veil in the topmost slot. The screen b comes
    // onto the stack in a later tick.
    DeferredCallQueue::instance().run();
    ASSERT_NE(topmost(), nullptr);
    // The pointer is read again after the loop, which works because the veil is destroyed no
    // earlier than the last tick of the test.
    SpriteContainer* veil = topmost();
    EXPECT_EQ(veil->name, "veil");
    EXPECT_TRUE(stackNames().empty()) << "the screen waits for the loading screen";

    DestroyedLog destroyed;
    int ticks = 0;
    // The empty stack is tested first: for the first ticks there is no top layer that could be
    // asked whether it is loading.
    while ((stackNames().empty() || LayerStack::top()->isLoading()) && ticks < 100) {
        EXPECT_EQ(topmost(), veil);
        EXPECT_TRUE(veil->shown) << "drawn above everything while b loads";
        tickScene();
        ++ticks;
    }
    ASSERT_EQ(stackNames(), (Names{"b"}));
    // The veil's start list comes last, even after its hidden list: b has to finish loading before
    // the veil's own setup is over.
    EXPECT_EQ(markLog(), (Names{"b setup", "b starts", "veil hidden", "veil starts"}))
        << "the loading screen's own start list waits for its setup list, the step that loads b";
    // Hiding and destroying are separate steps. Here the veil is hidden but still exists, so the
    // destroyed log is empty until the next tick.
    EXPECT_FALSE(veil->shown);
    EXPECT_TRUE(destroyed.names.empty());
    tickScene();
    EXPECT_EQ(destroyed.names, (Names{"veil"})) << "destroyed at the next dispatch";
    EXPECT_EQ(topmost(), nullptr);
}

TEST_F(ScreenChangeTest, ALoadingScreenTakesTheTopmostSlotFromTheLayerThere)
{
    ASSERT_TRUE(pack({layerFiles("veil"), layerFiles("locked"), layerFiles("b")}));
    // Fills the slot beforehand, so that the loading screen has to displace a layer that is
    // already there.
    loadedTopmost("locked");
    DestroyedLog destroyed;
    runActions(nullptr, R"(<set_screen screen="b" loading_screen="veil"/>)");
    DeferredCallQueue::instance().run();
    EXPECT_EQ(destroyed.names, (Names{"locked"})) << "destroyed, not leaked";
    ASSERT_NE(topmost(), nullptr);
    EXPECT_EQ(topmost()->name, "veil");
}

TEST_F(ScreenChangeTest, TheLoadStepStopsWaitingForAScreenDestroyedBeforeItLoaded)
{
    ASSERT_TRUE(pack({layerFiles("b", kSlowScreen), layerFiles("c"), layerFiles("veil", kVeil)}));
    Layer* veil = loadedTopmost("veil");
    // Drops "veil starts", since the test later expects an empty log.
    markLog().clear();
    runActions(nullptr, R"(<set_screen screen="b"/>)");
    DeferredCallQueue::instance().run();
    ASSERT_EQ(stackNames(), (Names{"b"}));
    // The case depends on b still loading at this point; a loaded screen would leave the step
    // nothing to wait for.
    ASSERT_TRUE(LayerStack::top()->isLoading());
    // The removal is posted, so it happens in the first tick below. A second tick is given before
    // the run record of the load step is expected to be gone.
    postEvent<EventRemoveTopLayerArgListType>();
    tickScene();
    EXPECT_TRUE(stackNames().empty());
    tickScene();
    EXPECT_EQ(actionRunRecordCount(), 0u) << "the step's run ended with its screen";
    EXPECT_EQ(topmost(), veil);
    EXPECT_TRUE(markLog().empty()) << "the topmost layer stays shown";

    // A second screen change stops the first one's step and destroys its
    // screen with the stack.
    runActions(nullptr, R"(<set_screen screen="b"/>)");
    // One tick puts b on the stack but cannot finish it, as its load list waits for three runs.
    // The change to c therefore meets a load step that is still waiting.
    tickScene();
    runActions(nullptr, R"(<set_screen screen="c"/>)");
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"c"}));
    // Ticks until c has loaded. The extra tick after it lets the posted removal of the veil take
    // place.
    EXPECT_GT(test::ticksToLoad(LayerStack::top()), 0);
    tickScene();
    // A single mark is the point: if the step of the stopped change had also gone on to hide the
    // veil, the log would differ.
    EXPECT_EQ(markLog(), (Names{"veil hidden"})) << "by the second change's step alone";
    EXPECT_EQ(topmost(), nullptr);
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

TEST_F(ScreenChangeTest, TheTopmostScreenLoadsAtTheNextDispatchAndRemovingItHidesItFirst)
{
    ASSERT_TRUE(pack({layerFiles("menu", "<layer>"
                                         "<action_list name=\"ready\"><test_mark tag=\"ready\"/></action_list>"
                                         "<hidden_actions><test_mark tag=\"menu hidden\"/></hidden_actions>"
                                         "</layer>"),
                      layerFiles("base")}));
    loadedLayer("base");
    markLog().clear();
    // The list is resolved without a context, so a name of the screen's own
    // list is written after ':' (a bare name is looked for only among the
    // resident containers).
    runActions(nullptr, R"(<set_loading_screen screen="menu" action_list=":ready"/>)");
    EXPECT_EQ(stackNames(), (Names{"base"})) << "posted";
    // This one dispatch clears the stack, loads the menu completely and runs its list. A screen
    // set by set_screen instead loads over the following ticks.
    DeferredCallQueue::instance().run();
    ASSERT_NE(topmost(), nullptr);
    SpriteContainer* menu = topmost();
    EXPECT_FALSE(menu->isLoading());
    EXPECT_TRUE(stackNames().empty());
    EXPECT_EQ(markLog(), (Names{"ready"}));

    // The layer is hidden and its hidden list runs inside the action, while the slot is emptied at
    // the dispatch. The menu pointer is thus still good for the check of `shown`.
    runActions(nullptr, "<remove_loading_screen/>");
    EXPECT_FALSE(menu->shown) << "hidden at once";
    EXPECT_EQ(markLog().back(), "menu hidden");
    DeferredCallQueue::instance().run();
    EXPECT_EQ(topmost(), nullptr);

    // The removal is asked for while the slot is empty and a new menu is set before the queue
    // runs. The removal must not take that new menu with it.
    DestroyedLog destroyed;
    runActions(nullptr, "<remove_loading_screen/>");
    runActions(nullptr, R"(<set_loading_screen screen="menu"/>)");
    DeferredCallQueue::instance().run();
    EXPECT_TRUE(destroyed.names.empty()) << "without a topmost layer nothing goes";
    EXPECT_EQ(markLog().back(), "menu hidden") << "without a list nothing runs";
}

TEST_F(ScreenChangeTest, ScreenSequencesStartByNameAndMoveOn)
{
    ASSERT_TRUE(pack({layerFiles("first"), layerFiles("second")}));
    // The second step names "absent", which has no packed layer, ahead of "second". That "second"
    // is shown further down proves that a missing screen is passed over.
    GameData::instance()->screenSequences["intro"] = {{"", "first"}, {"", "absent", "second"}};
    runActions(nullptr, R"(<play_screen_sequence name="other"/>)");
    tickScene();
    EXPECT_TRUE(stackNames().empty()) << "no such sequence";
    runActions(nullptr, R"(<play_screen_sequence name="intro"/>)");
    EXPECT_TRUE(stackNames().empty()) << "posted";
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"first"}));
    runActions(nullptr, "<set_next_screen/>");
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"second"}));
    // Moving on past the last step changes nothing: the stack keeps "second" and is not cleared.
    runActions(nullptr, "<set_next_screen/>");
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"second"})) << "the sequence is over";
}

} // namespace
} // namespace kesto
