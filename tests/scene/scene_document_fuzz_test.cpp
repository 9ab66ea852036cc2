// Layer and game data documents on damaged data: every truncation of a valid
// document and random mutations of it. Each must load within a bounded
// number of steps, and the layer or game data must then update, check its
// solve state, draw and go away without reading or writing outside a buffer
// (the sanitizer build runs this too). The layer's solve sections hold every
// simple solve item kind.

#include "core/deferred_call_queue.h"
#include "games/solve_state.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/action_sequence.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/layer_scene.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

const std::string kSprites = "<layer version=\"2\">"
                             "<test_picture name=\"door\" backdrop=\"1\" right=\"63\" bottom=\"47\"/>"
                             "<test_picture name=\"key\" x=\"10\" y=\"10\" right=\"3\" bottom=\"3\"/>"
                             "</layer>";

const std::string kLayerDocument =
    "<layer color=\"night\" block_mouse=\"1\">"
    "<test_item id=\"early\"/>"
    "<solve_state><test_item id=\"a\" targets=\"2\"/>"
    "<solve_block name=\"b\" bypass_flag=\"(layer)_seen\"><test_item id=\"b\"/>"
    "<bypass_actions><test_mark tag=\"x\"/></bypass_actions><start_actions/><solve_actions/></solve_block>"
    "<unsolve_actions/><solve_actions/><all_found_actions/></solve_state>"
    "<secondary_solve_state name=\"s\"><solve_block/><test_item id=\"s\" solved=\"1\"/></secondary_solve_state>"
    "<load_actions wait=\"1\"><test_wait runs=\"1\"/></load_actions>"
    "<action_set name=\"a\"/><action_list name=\"l\"><test_wait runs=\"1\"/></action_list>"
    "<sprite_set name=\"set\" action_set=\"a\"><sprite name=\"key\"/><sprite name=\"door~x\" action_set=\"*key\"/>"
    "<other name=\"set\"/></sprite_set>"
    "<secondary_solve_state name=\"kinds\"><shown sprite=\"key\"/><hidden sprite_set=\"set\"/>"
    "<shown layer=\"(layer)\" sprite=\"door\"/><flipbook_mode flipbook=\"door\" mode=\"page\" name=\"(layer)\" page=\"2\"/>"
    "<flag_set flag=\"(layer)_seen\"/><flag_cleared flag=\"f\"/>"
    "<item_list action_set=\"a\" found=\"l\" key=\"1\"><i sprite=\"key\"/><i sprite_set=\"set\" nameless=\"1\"/><i/>"
    "</item_list></secondary_solve_state>"
    "<action_sequence name=\"seq\" auto=\"1\" loop=\"1\" setup_actions=\"l\" stop_actions=\":l\">"
    "<s actions=\"l\"/><s auto=\"1\"><goto label=\"end\"/></s><s/></action_sequence>"
    "<shown_actions/><hidden_actions/>"
    "<navigation_network><n name=\"door\"><l sprite=\"key\" weight=\"-1\" name=\"l\"/><l/></n><n/>"
    "</navigation_network>"
    "<particle_field width=\"3\" height=\"2\" min_noise=\"0.5\" max_noise=\"2\" decay_rate=\"1\" force=\"1e30\""
    " smooth_rate=\"2\"/>"
    "<if flag=\"f\"><action_list name=\"l\"/><false><sprite name=\"key\" action_set=\"\"/></false></if>"
    "<token_display string=\"key\" type=\"gem\" suffix=\"1\" goal_actions=\"l\" expert_actions=\":l\"/>"
    "<profile_display slot=\"2\" valid_actions=\"l\"><name sprite=\"key\"/><lifetime_tokens sprite=\"door\" type=\"t\"/>"
    "</profile_display>"
    "<charges_display type=\"hint\" digital=\"key\" analog=\"door\"/>"
    "<attribute_display attribute=\"a\" string=\"key\" sprite=\"door\" force_int=\"1\" append=\"1\"/>"
    "<towers_display btn_prefix=\"b\" correct_actions=\"a\" incorrect_actions=\"a\"><ball color=\"r\" sprite=\"key\"/>"
    "<start_columns><c sprite_set=\"set\"/><c/></start_columns><finish_columns/></towers_display>"
    "<game_time_display count_down=\"1\" digital=\"key\" analog=\"door\" flipbook=\"key\" linear_display=\"door\""
    " linear_start=\"key\" linear_end=\"door\" fast_time=\"key\" time_expired_actions=\"l\" unfreeze_actions=\"l\">"
    "<t from=\"after_fast\" time=\"1\"><test_mark tag=\"t\"/></t><t action_list=\"l\" time=\"-3\"/></game_time_display>"
    "<credits_roll path=\"credits.txt\" center_name=\"key\" side_name=\"door\" center_actions=\"l\"/>"
    "<start_actions><test_mark tag=\"s\"/><start_action_sequence sequence=\"seq\" name=\"(layer)\" loop_count=\"2\"/>"
    "<queue_action_list action_list=\"l\" sprite_set=\"set\" sequential=\"1\" wait=\"1\"/>"
    "<queue_bound_action_list action_list=\"~x\" sprite_set=\"set\"/>"
    "<random_actions generator=\"g\"><c weight=\"2\"><run_action_list action_list=\"l\"/></c><c/></random_actions>"
    "<if_exists sprite_set=\"set\"><if_same_sprite sprite=\"key\"/><if_layer_flag flag=\"f\"/></if_exists>"
    "<advance_action_sequence sequence=\"seq\" name=\"room\"/><if_layer_exists layer=\"(parent)\"/>"
    "<stop_action_sequence sequence=\":seq\" name=\"room\"/><no_op/></start_actions>"
    "<slider track=\"door\" fill=\"missing\" tick=\"key\" value=\"mute_all|nothing\" attribute=\"(layer)_v\""
    " invert=\"1\"/><slider track=\"missing\" tick=\"key\" value=\"\"/>"
    "<checkbox set_sprite=\"key\" cleared_sprite=\"missing\" value=\"fullscreen|\"/>"
    "<action_group><s name=\"missing\"/><s name=\"key\"/><s/><s name=\"door\"/></action_group>"
    "<popup_menu sprite=\"door\"><sprite name=\"key\"/><other name=\"set\"/><other name=\"none\"/></popup_menu>"
    "<radio_group activate=\"l\" deactivate=\":l\" setup=\"l\" no_layer_actions=\"missing\" layer_group=\"1\""
    " select_first=\"1\"><m name=\"key\"/><m name=\"missing\"/><m name=\"door\"/></radio_group>"
    "</layer>";

const std::string kGameDataDocument =
    "<gamedata>"
    "<colors><c name=\"night\" red=\"16\" alpha=\"300\"/><c/></colors>"
    "<screen_sequence name=\"q\"><s bypass=\"f\"><n name=\"room\"/></s><s/></screen_sequence>"
    "<loading_screen screen=\"room\"/>"
    "<resource_layer resource=\"(layer)_extra\"/>"
    "<action_set name=\"set\"/><action_sequence name=\"seq\"/>"
    "<transformer name=\"oven\"><r input=\"*\" time=\"-2\" time_modifier=\"/0\" tokens=\"-1\"/><r/></transformer>"
    "<emitter_template name=\"fx\" file=\"confetti\"/><emitter_template name=\"gone\" file=\"missing\"/>"
    "<if flag=\"\"><true/><false><colors/></false></if>"
    "<start_actions><test_mark tag=\"go\"/></start_actions>"
    "</gamedata>";

// The load list waits for its test action, which waits as many runs as its
// count asks: a load that ends would be the fault there.
bool waitsAsLongAsAsked(const test::StructuralDamage& damage)
{
    return damage.shape == test::DamageShape::ExtremeNumber && damage.element == "test_wait";
}

class SceneDocumentFuzzTest : public test::LayerScene {
protected:
    SceneDocumentFuzzTest()
    {
        data.folder.write("kesto_win/room/room.kel", test::scrambledDocument(kSprites));
        data.folder.write("kesto_win/GameData_extra/GameData_extra.kls", test::scrambledDocument("<r/>"));
        data.folder.write("kesto_win/credits.txt", "[Team]\r\nAnn|Bo\nEnd");
        data.folder.write("kesto_win/emitters/confetti.kem",
                          test::scrambledDocument("<emitter><particles max=\"8\" type=\"circle\"/></emitter>"));
    }

    static void loadBounded(SpriteContainer* container)
    {
        int steps = 0;
        while (container->loadStep() && steps < 300) {
            updateActionRuns();
            ++steps;
        }
        ASSERT_LT(steps, 300) << "the load must end";
    }

    test::RecordingRenderer device;
};

TEST_F(SceneDocumentFuzzTest, DamagedLayerDocuments)
{
    // The whole document first: every section of it is read.
    data.folder.write("kesto_win/room/room.kls", test::scrambledDocument(kLayerDocument));
    auto* whole = new Layer("room", true);
    LayerStack::insert(whole, nullptr);
    loadBounded(whole);
    EXPECT_EQ(whole->solveState->items.size(), 1u);
    ASSERT_EQ(whole->secondaryStates.size(), 2u);
    EXPECT_EQ(whole->secondaryStates[1].state->items.size(), 7u);
    EXPECT_NE(whole->findSpriteSet("set"), nullptr);
    EXPECT_EQ(whole->actionSequences["seq"]->steps.size(), 3u);
    EXPECT_NE(whole->navigationNetwork(), nullptr);
    EXPECT_NE(whole->particleField(), nullptr);
    Sprite* key = whole->findSprite("room");
    ASSERT_NE(key, nullptr) << "the first radio group member takes the layer's name";
    EXPECT_NE(key->radioGroup, nullptr);
    EXPECT_TRUE(key->selected);
    EXPECT_EQ(key->menuHead, whole->findSprite("door"));
    EXPECT_EQ(key->actionGroupHead, key);
    EXPECT_NE(key->findAttached("slider"), nullptr);
    EXPECT_EQ(test::markLog(), (std::vector<std::string>{"created b", "loaded b", "created ", "loaded ", "s"}));
    LayerStack::removeAll();

    test::forEachDamagedDocument(kLayerDocument, 20240611, [this](const std::string& stored) {
        data.folder.write("kesto_win/room/room.kls", stored);
        auto* room = new Layer("room", true);
        LayerStack::insert(room, nullptr);
        loadBounded(room);
        for (int tick = 0; tick < 3; ++tick) {
            LayerStack::updateAll();
            LayerStack::checkSolveState();
            LayerStack::drawAll();
            updateActionRuns();
        }
        LayerStack::removeAll();
    }, waitsAsLongAsAsked);
}

TEST_F(SceneDocumentFuzzTest, DamagedGameDataDocuments)
{
    test::forEachDamagedDocument(kGameDataDocument, 20240612, [this](const std::string& stored) {
        data.folder.write("kesto_win/gamedata.kls", stored);
        GameData* gameData = GameData::instance();
        loadBounded(gameData);
        gameData->runStartActions();
        gameData->playScreenSequence("q");
        DeferredCallQueue::instance().run();
        LayerStack::updateAll();
        LayerStack::drawAll();
        LayerStack::shutdown();
    });
}

} // namespace
} // namespace kesto
