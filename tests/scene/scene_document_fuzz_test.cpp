// Layer and game data documents on damaged data: every truncation of a valid
// document and random mutations of it. Each must load within a bounded
// number of steps, and the layer or game data must then update, check its
// solve state, draw and go away without reading or writing outside a buffer
// (the sanitizer build runs this too). The layer's solve sections hold every
// simple solve item kind and every puzzle; the game data holds the records
// of a card game, which go with their tables, and its sounds on the headless
// host's device; its plane game spawns, flies and lands planes. Its start list
// hangs emitters and every particle modifier on sprites with outlines, binds
// them and drives particle systems.

#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "games/card_game.h"
#include "games/card_tables.h"
#include "games/solve_state.h"
#include "particles/emitter_instance.h"
#include "particles/particle_modifier.h"
#include "particles/particle_system_instance.h"
#include "platform/audio/audio.h"
#include "platform/audio/stream.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_set.h"
#include "platform/compat/testing.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/action_sequence.h"
#include "scene/sprites/sprite.h"
#include "screen_items/grid_control.h"
#include "script/action_runs.h"
#include "state/plane_set.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/layer_scene.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_actions.h"
#include "tests/support/wave_files.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// The sprites that the layer document refers to: door, key, text and mark. This file stays intact
// while the layer document is damaged, so a name that fails to resolve comes from the document and
// not from here. Names such as missing are absent on purpose, which sends the loaders down their
// not-found paths.
const std::string kSprites = "<layer version=\"2\">"
                             "<test_picture name=\"door\" backdrop=\"1\" right=\"63\" bottom=\"47\"/>"
                             "<test_picture name=\"key\" x=\"10\" y=\"10\" right=\"3\" bottom=\"3\"/>"
                             "<string name=\"text\" key=\"k\"/><marker name=\"mark\"/>"
                             "</layer>";

// Used twice: loaded intact against exact counts, then as the source of the damaged copies. Adding
// or removing an element here can therefore change numbers expected in DamagedLayerDocuments.
// Beside good references it holds empty elements, names that match no sprite, a sprite set that
// lists itself, and numbers such as 1e30 and 99999999999. load_actions has wait set and contains a
// test_wait, so loading depends on action runs being updated between steps.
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
    "<secondary_solve_state name=\"puzzles\">"
    "<side_match_puzzle><border><s mark=\"mark\" sprite=\"key\" type=\"t\"/><s/></border><pieces>"
    "<p sprite=\"door\"><s mark=\"mark\" sprite=\"key\" type=\"u\" link=\"mark\"/><s mark=\"door\" link=\"x\"/></p>"
    "<p/></pieces></side_match_puzzle>"
    "<rotate_block_puzzle source=\"s\" destination=\"d\" line=\"l\" angle=\"a\" joint=\"j\" solve_all_blocks=\"1\""
    " solve_actions=\"l\" complete_actions=\"l\"><c><b name=\"key\" type=\"source\"/><b name=\"door\" type=\"line\"/>"
    "<b/></c><c><b name=\"missing\" type=\"angle\"/></c><c><b name=\"key\" type=\"joint\"/><b type=\"x\"/>"
    "<b name=\"door\" type=\"cross\"/><b name=\"text\"/></c></rotate_block_puzzle>"
    "<rotate_block_puzzle source=\"s\" destination=\"d\" line=\"l\" angle=\"a\" level=\"0.9\">"
    "<c><b name=\"key\"/><b name=\"door\"/></c><c><b name=\"mark\"/><b/></c></rotate_block_puzzle>"
    "<light_puzzle full=\"key\" half=\"door\" source=\"mark\" destination=\"text\" mirror=\"key\""
    " mirror_action_set=\"a\" solve_destination_actions=\"l\"><c><x name=\"mark\" type=\"source\" wave=\"w\">"
    "<beam name=\"b\" direction=\"right\" color=\"night\"/><beam name=\"c\" direction=\"up\"/></x>"
    "<x name=\"key\" type=\"mirror\" direction=\"left\"/></c><c><x name=\"door\" type=\"destination\">"
    "<beam name=\"b\"/><beam name=\"z\"/></x></c><c><x/><x name=\"missing\" type=\"wall\"/><x type=\"mirror\"/>"
    "</c></light_puzzle>"
    "<combo_match_puzzle hud_sprites=\"set\" total_time=\"1e30\" fast_time=\"-2\" advance_puzzle=\"1\""
    " combo_completed=\"l\"><setup_match_pieces sprite_set=\"set\" marker_set=\"set\" action_list=\"l\"/>"
    "<setup_match_pieces/><combo_solutions><c name=\"set\"/><c/></combo_solutions></combo_match_puzzle>"
    "</secondary_solve_state>"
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
    "<plane_manager sprite=\"key\" selected=\"door\" slash=\"key\" status=\"missing\" runway=\"door\""
    " trail_sprite=\"key\" collision_map=\"door\" plane_set=\"jets\" plane_actions=\"a\" collide_actions=\"l\""
    " landed_actions=\"l\" complete_actions=\":l\" radar_sweep=\"0\" simple_landing=\"1\" run_speed=\"2\""
    " max_planes=\"5\" start_planes=\"3\" spawn_rate=\"0.01\" trail_rate=\"0.01\"/>"
    "<plane_ui compass_needle=\"key\" compass=\"door\" heading=\"key\" altitude=\"missing\" speed=\"door\""
    " callsign=\"key\"><radio_group><m name=\"key\"/><m name=\"door\"/></radio_group></plane_ui>"
    "<plane_info num_landed=\"key\" best_score=\"door\" landing_requirement=\"missing\"/>"
    "<emitter_template name=\"rain\" file=\"rain\"/>"
    "<start_actions><test_mark tag=\"s\"/><start_action_sequence sequence=\"seq\" name=\"(layer)\" loop_count=\"2\"/>"
    "<queue_action_list action_list=\"l\" sprite_set=\"set\" sequential=\"1\" wait=\"1\"/>"
    "<queue_bound_action_list action_list=\"~x\" sprite_set=\"set\"/>"
    "<random_actions generator=\"g\"><c weight=\"2\"><run_action_list action_list=\"l\"/></c><c/></random_actions>"
    "<if_exists sprite_set=\"set\"><if_same_sprite sprite=\"key\"/><if_layer_flag flag=\"f\"/></if_exists>"
    "<advance_action_sequence sequence=\"seq\" name=\"room\"/><if_layer_exists layer=\"(parent)\"/>"
    "<stop_action_sequence sequence=\":seq\" name=\"room\"/><no_op/>"
    "<spawn_plane marker=\"door\" heading=\"90\"/><spawn_plane/><select_plane sprite=\"key\"/>"
    "<set_plane_quadrant quadrant=\"2\"/><update_plane layer=\"room\"/><set_total_planes amount=\"1\"/>"
    "<set_crash_status string=\"key\"/><select_plane deselect_all=\"1\"/>"
    "<start_card_game game=\"door\"/><play_card from_stack=\"mark\" to_stack=\"door\" end_turn=\"0\"/>"
    "<if_can_play_card from_stack=\"text\" to_stack=\"door\"/><add_card_token stack=\"door\" token=\"coin\"/>"
    "<if_card_has_token stack=\"door\" token=\"coin\"/><remove_card_token stack=\"door\" token=\"coin\"/>"
    "<activate_card game=\"door\"/><place_active_card/><disable_card_stack stack=\"door\"/>"
    "<enable_card_stack stack=\"door\"/><pass_turn game=\"door\"/><reset_card_game game=\"door\"/>"
    "<add_card card=\"a\"/><end_card_game game=\"door\"/>"
    "<attach_emitter attach_to=\"door\" display=\"door\" emitter=\"rain\" name=\"fx\" radius=\"2\" lifetime=\"5\""
    " active_time=\"0.05\" control=\"text\" attach_point=\"p\"/>"
    "<attach_emitter attach_to=\"door\" display=\"door\" emitter=\"rain\" name=\"fx2\" start=\"0\" visible=\"0\"/>"
    "<activate_emitter sprite=\"door\" name=\"fx2\" prime_duration=\"0.1\"/><activate_emitter sprite=\"door\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"block\" decay=\"-2\" vertical_decay=\"1e30\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"block\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"force\" acceleration=\"1e30\" control=\"text\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"speed\" speed=\"5\" intensity=\"2\" shape=\"rect\""
    " width=\"9\" height=\"9\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"attract\" intensity=\"-3\" test_control=\"1\" control=\"x\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"repel\" shape=\"bounds\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"arrow\" control=\"text\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"collect_if\" min_velocity=\"-1e9\" max_velocity=\"1e9\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"collector\" shape=\"pixel\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"transition_display\" sprite=\"text\" duration=\"0.02\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"particle_character\" character=\"nobody\"/>"
    "<attach_modifier attach_to=\"door\" modifier=\"nothing\"/>"
    "<bind_modifier emitter=\"door\" modifier=\"door\" name=\"b\"/><bind_modifier emitter=\"door\" modifier=\"door\"/>"
    "<bind_modifier emitter=\"text\" modifier=\"door\"/><deactivate_emitter sprite=\"door\" name=\"fx\"/>"
    "<activate_emitter sprite=\"door\" name=\"fx\"/>"
    "<add_particlesystem template=\"glow\" sprite=\"door\"/>"
    "<add_particlesystem template=\"glow\" name=\"ps\" sprite=\"door\" draw_in_front=\"1\"/>"
    "<activate_particlesystem name=\"ps\"/><set_particlesystem_pos name=\"ps\" x=\"1\" y=\"2\" width=\"-3\""
    " height=\"99999999999\"/><deactivate_particlesystem name=\"ps\"/>"
    "<attach_control attach_to=\"door\" control=\"text\" bounds=\"text\" name=\"c\" min=\"1\" max=\"2\" offset=\"90\"/>"
    "</start_actions>"
    "<slider track=\"door\" fill=\"missing\" tick=\"key\" value=\"mute_all|nothing\" attribute=\"(layer)_v\""
    " invert=\"1\"/><slider track=\"missing\" tick=\"key\" value=\"\"/>"
    "<checkbox set_sprite=\"key\" cleared_sprite=\"missing\" value=\"fullscreen|\"/>"
    "<action_group><s name=\"missing\"/><s name=\"key\"/><s/><s name=\"door\"/></action_group>"
    "<popup_menu sprite=\"door\"><sprite name=\"key\"/><other name=\"set\"/><other name=\"none\"/></popup_menu>"
    "<grid_control sprite=\"door\" collision=\"1\"><row><space sprite=\"door\" piece=\"key\"/>"
    "<space sprite=\"key\" block=\"1\"/><x/></row><space sprite=\"missing\"/><space sprite=\"key\"/><row/>"
    "<piece sprite=\"key\" collision=\"1\"/><piece/><rules><valid_move>"
    "<piece_actions row=\"+1\" column=\"-1\" action_list=\"l\"/><and><row space=\"+0\"/><or><column space=\"+2\"/>"
    "</or></and></valid_move><valid_move/><and/><or><space row=\"-1\" column=\"=3\" occupied=\"1\"/></or>"
    "<space/><bogus/></rules></grid_control>"
    "<radio_group activate=\"l\" deactivate=\":l\" setup=\"l\" no_layer_actions=\"missing\" layer_group=\"1\""
    " select_first=\"1\"><m name=\"key\"/><m name=\"missing\"/><m name=\"door\"/></radio_group>"
    "<level_display name=\"ld\" show_total_pages=\"1\" reverse_pages=\"1\" total_pages_unlocked=\"1\""
    " use_placeholders=\"1\" locked_actions=\"l\" placeholder_actions=\":l\" page_display=\"text\" next_page=\"door\""
    " previous_page=\"missing\"><slot name=\"text\" display=\"mark\" time_limit=\"key\" rank=\"key\"/>"
    "<slot name=\"missing\" display=\"door\" player_score=\"text\"/><slot/></level_display>"
    "<item_list_display sprite_set=\"set\" count=\"door\" no_items=\"key\" only_other_actions=\"l\""
    " has_current_actions=\"missing\"><found_color color=\"night\" strike_through=\"1\" show_flag=\"f\"/>"
    "<current_layer red=\"300\"/><string name=\"missing\"/></item_list_display>"
    "<item_list_display count=\"text\"><string name=\"door\"/><string name=\"text\"/><string/></item_list_display>"
    "<inventory_display name=\"(layer)\" group=\"g\" sprite_set=\"set\" next=\"door\" previous=\"missing\""
    " keep_full=\"1\" display_next=\"l\" hide_previous=\":l\"/>"
    "<inventory_display reverse=\"1\" show_charged=\"1\" show_empty=\"1\"><s name=\"mark\" count=\"text\"/>"
    "<s name=\"key\" count=\"door\"/><s/></inventory_display>"
    "<card_game table=\"door\" base=\"mark\" back=\"text\" scale=\"2\" reclaim_cards=\"1\" common_deck=\"d\""
    " computer_deck=\"d\" player_turn_actions=\"l\" computer_turn_actions=\":l\">"
    "<player_display flipbook=\"door\" string=\"text\" max_value=\"10\"/><computer_display/>"
    "<stacks><stack type=\"common_deck\" sprite=\"text\"/><stack type=\"player_hand\" sprite=\"mark\"><and/></stack>"
    "<stack type=\"computer_hand\" sprite=\"mark\"><or/></stack><stack type=\"field\" sprite=\"door\" auto_deal=\"1\">"
    "<and/><token_slot sprite=\"text\"/></stack><stack type=\"player_discard\" sprite=\"missing\"/><stack/></stacks>"
    "<triggers><trigger type=\"player\" value=\"+1\"><trip type=\"end\"/></trigger><bogus/></triggers></card_game>"
    "<card_game table=\"door\"/><card_game table=\"missing\"/>"
    "</layer>";

// Odd values sit beside valid ones even before any damage: an alpha of 300, a time modifier of /0,
// a card condition c that contains a condition named c, and a second wave called click that points
// at the junk file. The weights in wave set ws are 4294967295 and 2, whose sum wraps to 1 in
// 32-bit unsigned arithmetic. The intact load checks the sounds and the set's size, so edits here
// may need changes there.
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
    "<wave_set name=\"ws\"><w name=\"click\" weight=\"4294967295\"/><w name=\"gone\" weight=\"2\"/><w/></wave_set>"
    "<wave name=\"click\" file=\"click\" loop=\"1\" volume=\"300\" volume_group=\"nowhere\"/>"
    "<wave name=\"gone\" file=\"missing\"/><wave name=\"click\" file=\"junk\"/>"
    "<stream name=\"music\" file=\"theme\" loop=\"1\" track=\"tune\"/><stream name=\"none\" file=\"\"/>"
    "<start_actions><test_mark tag=\"go\"/></start_actions>"
    "<card_token name=\"coin\" display=\"hud:coin\" singleton=\"1\"/><card_token/>"
    "<card_condition name=\"c\"><and><not/><computer_score stack=\"pile\" value=\"x\"/><condition name=\"c\"/>"
    "<or><token value=\"coin\"/><sprite value=\"(layer):key\"/></or></and></card_condition><card_condition/>"
    "<card_attribute name=\"fire\" display=\"flame\">"
    "<activate type=\"score\" effect=\"m\" value=\"+2\" card_actions=\"l\"><card value=\"fire\"/></activate>"
    "<place name=\"p\" type=\"transfer\" score=\"1\" value=\"-1\" condition=\"c\"/>"
    "<phase number=\"3\" type=\"modify\" value=\"*2\"/><phase number=\"-1\" type=\"replace\" value=\"ice\"/>"
    "<finish name=\"p\" type=\"end\"/></card_attribute><card_attribute name=\"fire\"/>"
    "<card_data name=\"a\"><c name=\"fire\"/></card_data>"
    "<card_deck name=\"d\"><c name=\"a\"/><c name=\"a\"/><c/></card_deck>"
    "</gamedata>";

// The load list waits for its test action, which waits as many runs as its
// count asks: a load that ends would be the fault there.
bool waitsAsLongAsAsked(const test::StructuralDamage& damage)
{
    // Both parts have to match: an extreme number on another element must still load within the
    // limit, and so must other damage to a test_wait. Only the layer sweep passes this predicate,
    // since the game data document contains no test_wait.
    return damage.shape == test::DamageShape::ExtremeNumber && damage.element == "test_wait";
}

// Places the grid's pieces on its cells and asks it every question a script
// or the follow filter can ask; the answers count less than reaching them.
int exerciseGrid(SpriteContainer* layer)
{
    screenItems::GridControl* grid = screenItems::GridControl::fromSprite(layer->findSprite("door"));
    // Damage can remove the grid or the sprite it hangs on. The sweep ignores the return value, so
    // -1 matters only to the intact check, where it could not be mistaken for the expected 6.
    if (!grid)
        return -1;
    // The two lists can differ in length, so the loop stops at the shorter one. Pairing by index
    // puts the first piece on the first cell, and so on; cells left over stay without a piece from
    // this loop.
    for (std::size_t i = 0; i < grid->cells.size() && i < grid->pieces.size(); ++i)
        grid->placePiece(grid->cells[i]->sprite, grid->pieces[i]->sprite);
    int answers = grid->countPlacedPieces() + grid->countValidMoves();
    for (const auto& piece : grid->pieces) {
        // Radians: the four quarter turns, then 1.0, about 57 degrees, which lies on none of the
        // axes.
        for (float angle : {0.0f, kPi / 2.0f, kPi, kPi * 1.5f, 1.0f})
            answers += grid->canMove(piece->sprite, angle, 2) ? 1 : 0;
        for (const auto& cell : grid->cells) {
            answers += grid->isValidMove(piece->sprite, cell->sprite) ? 1 : 0;
            // A false result ends the whole walk and not just this cell. The sum so far is
            // returned without touching the grid, its pieces or its cells again.
            if (!grid->applyRules(piece->sprite, cell->sprite))
                return answers;
        }
        grid->nearestValidCell({5, 5}, piece->sprite, nullptr);
    }
    return answers;
}

// Writes the files that both documents name and fills the shared plane tables, so that each test
// starts from the same surroundings and only the document under test varies. The destructor undoes
// the parts that outlive a fixture.
class SceneDocumentFuzzTest : public test::LayerScene {
protected:
    SceneDocumentFuzzTest()
    {
        // The layer is split over files with the same base name: sprites in .kel here, points in
        // .ked below, and the script in .kls, which the layer test writes itself for each
        // document.
        data.folder.write("kesto_win/room/room.kel", test::scrambledDocument(kSprites));
        // Answers the resource_layer element of the game data, whose resource is (layer)_extra,
        // with GameData standing in for (layer). Its document is an empty root, so it adds no
        // content of its own.
        data.folder.write("kesto_win/GameData_extra/GameData_extra.kls", test::scrambledDocument("<r/>"));
        // Read by credits_roll. The text mixes both kinds of line ending and stops without a final
        // one, so the last line ends at the end of the data.
        data.folder.write("kesto_win/credits.txt", "[Team]\r\nAnn|Bo\nEnd");
        test::PcmFormat mono;
        // The one playable sound here. The junk wave and the theme stream below hold just the four
        // letters that open their formats, so whatever reads past the signature finds the data
        // already at its end.
        data.folder.write("kesto_win/waves/click.wav", test::wavFile(mono, test::toneBytes(mono, 1000.0, 48, 900.0)));
        data.folder.write("kesto_win/waves/junk.wav", "RIFF");
        data.folder.write("kesto_win/streams/theme.ogg", "OggS");
        // Two emitter files for two documents: confetti belongs to the template fx in the game
        // data, rain to the template of that name in the layer. The game data template gone names
        // a file that is not written, which covers the failed lookup.
        data.folder.write("kesto_win/emitters/confetti.kem",
                          test::scrambledDocument("<emitter><particles max=\"8\" type=\"circle\"/></emitter>"));
        data.folder.write("kesto_win/emitters/rain.kem",
                          test::scrambledDocument("<emitter><particles max=\"16\" type=\"circle\" radius=\"30\"/>"
                                                  "<emit speed=\"300\" heading=\"180\"/><physics inertia=\"0.9\"/>"
                                                  "</emitter>"));
        // The start list adds this system twice, once without a name and once as ps, so one
        // template serves two instances on the same sprite.
        data.folder.write("kesto_win/particlesystems/glow.kps",
                          test::scrambledDocument("<particle_system><particles lifetime=\"0.2\" max=\"5\""
                                                  " generate_rate=\"100\"/></particle_system>"));
        // A floor with a closed box, then an open tail with wild points,
        // under the door.
        data.folder.write("kesto_win/room/room.ked",
                          test::scrambledDocument("<points><sprite name=\"door\"><point x=\"0\" y=\"40\"/>"
                                                  "<point x=\"60\" y=\"40\"/><point x=\"60\" y=\"0\"/>"
                                                  "<point x=\"0\" y=\"40\"/><point x=\"5\" y=\"5\"/>"
                                                  "<point x=\"5\" y=\"5\"/><point x=\"9\" y=\"30\"/>"
                                                  "<point x=\"-2147483648\" y=\"2147483647\"/>"
                                                  "<point x=\"2147483647\" y=\"-2147483648\"/><point/></sprite>"
                                                  "</points>"));
        // The plane_manager element asks for the set jets and for three start planes, so it needs
        // a model under exactly that name. The speed cap of 360 is below the maximum of 450, and
        // halfAlt is half of maxAlt, 15 of 30.
        PlaneModel jet;
        jet.turn = 3.0f;
        jet.climb = jet.descend = 1.2f;
        jet.maxAlt = 30;
        jet.halfAlt = 15;
        jet.maxVel = 450.0f;
        jet.maxVelCap = 360.0f;
        resourceItems::PlaneSet::planes("jets").push_back(jet);
        planeCallSigns().push_back(u"AB123");
    }
    ~SceneDocumentFuzzTest() override
    {
        // Runs after both tests, although only the game data test calls initAudio itself. That
        // test also ends its last round with audio started again, and this call closes it.
        shutdownAudio();
        // The plane sets and call signs are global and the constructor appends to them. Without
        // clearing, the second test in the same process would start with two jets and two copies
        // of the call sign.
        planeSets().clear();
        planeCallSigns().clear();
    }

    // Drives a load to its end, or fails after 300 steps. It returns void because ASSERT_LT needs
    // that, and the assertion leaves only this helper: the caller goes on with whatever has been
    // loaded.
    static void loadBounded(SpriteContainer* container)
    {
        int steps = 0;
        // loadStep is called before the count is tested. A load that returns false on its fourth
        // call leaves steps at 3. One that is still going after 300 counted steps gets one more
        // call, then the loop ends with steps at 300 and the assertion fails, even if that last
        // call finished the load.
        while (container->loadStep() && steps < 300) {
            // Action lists that the load waits for advance only when the runs are updated. Without
            // this call the waiting load_actions list would hold the layer until the step limit.
            updateActionRuns();
            ++steps;
        }
        ASSERT_LT(steps, 300) << "the load must end";
    }

    // As a fixture member it is built before the constructor body and destroyed after the
    // destructor body, so it outlives each layer that the tests draw.
    test::RecordingRenderer device;
};

// The exact counts on the intact document show that its sections really are read; otherwise the
// sweep could pass on sections that were skipped. The sweep itself asserts only that each load
// ends. Beyond that, a damaged document fails the test by crashing or by a sanitizer report.
TEST_F(SceneDocumentFuzzTest, DamagedLayerDocuments)
{
    // The whole document first: every section of it is read.
    data.folder.write("kesto_win/room/room.kls", test::scrambledDocument(kLayerDocument));
    // The test does not delete the layer. Once inserted it belongs to the stack, and removeAll
    // takes it away before the sweep puts other layers named room there.
    auto* whole = new Layer("room", true);
    LayerStack::insert(whole, nullptr);
    loadBounded(whole);
    EXPECT_EQ(whole->solveState->items.size(), 1u);
    // The three secondary_solve_state elements, s, kinds and puzzles, keep their document order,
    // which is why the checks below can use index 1 for kinds and 2 for puzzles.
    ASSERT_EQ(whole->secondaryStates.size(), 3u);
    EXPECT_EQ(whole->secondaryStates[1].state->items.size(), 7u);
    // Five items from four kinds of puzzle, because rotate_block_puzzle appears twice: once with
    // joints and a cross piece, once with a level and untyped blocks.
    EXPECT_EQ(whole->secondaryStates[2].state->items.size(), 5u) << "the four puzzles";
    EXPECT_NE(whole->findSpriteSet("set"), nullptr);
    // The third step is an empty element and still counts.
    EXPECT_EQ(whole->actionSequences["seq"]->steps.size(), 3u);
    EXPECT_NE(whole->navigationNetwork(), nullptr);
    EXPECT_NE(whole->particleField(), nullptr);
    // This is the sprite declared as key. The radio group lists it first and has layer_group set,
    // so after the load it is found under room, and the checks below reach it through this
    // pointer.
    Sprite* key = whole->findSprite("room");
    ASSERT_NE(key, nullptr) << "the first radio group member takes the layer's name";
    EXPECT_NE(key->radioGroup, nullptr);
    EXPECT_TRUE(key->selected);
    EXPECT_EQ(key->menuHead, whole->findSprite("door"));
    // The action group's first member names a missing sprite. That entry is passed over and key,
    // the next one, becomes the head.
    EXPECT_EQ(key->actionGroupHead, key);
    EXPECT_NE(key->findAttached("slider"), nullptr);
    const auto* grid = screenItems::GridControl::fromSprite(whole->findSprite("door"));
    ASSERT_NE(grid, nullptr);
    // Four space elements name a sprite, and three of those sprites exist: door, key and key
    // again.
    EXPECT_EQ(grid->cells.size(), 3u);
    // One rule for each direct child of the rules element: two valid_move, and, or, space, and the
    // unknown bogus. The last therefore counts as a rule too.
    EXPECT_EQ(grid->rules.size(), 6u);
    // The sum is 1 for the placed piece, 2 times 2 for the rules on the empty cells, and 1 for the
    // piece's own cell, which makes 6. The five angles add nothing.
    EXPECT_EQ(exerciseGrid(whole), 6) << "one placed piece, two rules true on each of two empty cells, and "
                                         "the piece's own cell; with no columns in the last row nothing moves";
    EXPECT_NE(key->findAttached("plane_manager"), nullptr);
    EXPECT_NE(cards::findGame(whole->findSprite("door")), nullptr);
    // Of the three card_game elements two name door and one names a missing sprite, so two games
    // are live.
    EXPECT_EQ(cards::liveGameCount(), 2) << "a bare item is a game of its own; a missing table makes none";
    // The count has to be taken before the deferred queue runs, because the start planes are
    // created there. The spawn_plane actions add nothing yet: they come after the waiting
    // queue_action_list in the start list.
    std::size_t sprites = whole->sprites.size();
    DeferredCallQueue::instance().run();
    EXPECT_EQ(whole->sprites.size(), sprites + 3 * 3) << "three start planes of three clones: no label template";
    // The final s is the test_mark at the head of start_actions, so that list begins after the
    // load has logged its entries. The marks x and t, from the bypass actions and the timer, are
    // absent because neither has run.
    EXPECT_EQ(test::markLog(), (std::vector<std::string>{"created b", "loaded b", "created ", "loaded ", "s"}));
    // The start list waits for its queued lists before the particle part.
    for (int tick = 0; tick < 5 && !whole->findSprite("door")->findAttached("fx"); ++tick)
        updateActionRuns();
    Sprite* door = whole->findSprite("door");
    ASSERT_NE(emitterInstanceOf(door->findAttached("fx")), nullptr);
    // The wait above stops as soon as fx is attached, and nothing updates the runs after that. The
    // modifiers, points and particle system checked below must therefore come from the same update
    // that attached fx.
    int modifiers = 0;
    for (const AttachedObject* record : door->attached)
        modifiers += particleModifierOf(record) ? 1 : 0;
    // The start list has twelve attach_modifier elements on door. Leaving out the one called
    // nothing gives 11, with both block modifiers counted.
    EXPECT_EQ(modifiers, 11) << "every keyword but the unknown one, and a second block";
    // The points come from room.ked, which lists them under the sprite name door.
    EXPECT_FALSE(door->points.empty());
    // The start list activates ps, moves it and then deactivates it, so a deactivated system can
    // still be found by name.
    EXPECT_NE(findParticleSystem("ps"), nullptr);
    LayerStack::removeAll();

    // The callback writes each document as it receives it, without scrambledDocument, because the
    // damaged text arrives already in stored form. The layer name stays room, so each round picks
    // up the intact sprite and point files beside the damaged script.
    test::forEachDamagedDocument(kLayerDocument, 20240611, [this](const std::string& stored) {
        data.folder.write("kesto_win/room/room.kls", stored);
        auto* room = new Layer("room", true);
        LayerStack::insert(room, nullptr);
        loadBounded(room);
        // Runs before the first tick, so the updates, solve checks and drawing that follow work on
        // a grid whose pieces have been placed and whose rules have been applied. The result is
        // ignored, since damage may change it freely.
        exerciseGrid(room);
        for (int tick = 0; tick < 3; ++tick) {
            // The deferred calls go first in each tick, so planes and start actions queued by the
            // load exist before the first update and draw.
            DeferredCallQueue::instance().run();
            compat::advanceVirtualTime(40);
            // The clock has to be read again after virtual time moves, or updateAll would see the
            // same time on each tick and nothing timed would progress.
            updateGlobalTime();
            LayerStack::updateAll();
            LayerStack::checkSolveState();
            LayerStack::drawAll();
            updateActionRuns();
        }
        // Each round must clear the stack, or the next layer named room would share it with the
        // remains of this one.
        LayerStack::removeAll();
    }, waitsAsLongAsAsked);
}

// Works like the layer test, with a real audio start because the game data registers sounds. Each
// round also has to undo more: the game data, the card tables and the audio state are global and
// would otherwise carry over into the next document.
TEST_F(SceneDocumentFuzzTest, DamagedGameDataDocuments)
{
    initAudio();
    ASSERT_TRUE(audioReady);
    // The whole document first: its sounds register, and leave with it.
    data.folder.write("kesto_win/gamedata.kls", test::scrambledDocument(kGameDataDocument));
    loadBounded(GameData::instance());
    EXPECT_TRUE(waveExists("click"));
    // Its wave element is present but the file is not, so nothing is registered under the name.
    EXPECT_FALSE(waveExists("gone"));
    // The file holds only a signature, so a stream is registered without its data having been
    // decoded.
    EXPECT_TRUE(streamExists("music"));
    // The set keeps an entry for gone, which has no wave, and one for the empty element. Entries
    // are not matched against registered waves at load, so playing the set may pick a name that
    // does not exist.
    EXPECT_EQ(waveSetMap()["ws"].set.entries.size(), 3u);
    // shutdown is used here instead of removeAll because the game data itself has to go. The two
    // checks after it show that its wave and stream leave with it.
    LayerStack::shutdown();
    EXPECT_FALSE(waveExists("click"));
    EXPECT_FALSE(streamExists("music"));

    test::forEachDamagedDocument(kGameDataDocument, 20240612, [this](const std::string& stored) {
        data.folder.write("kesto_win/gamedata.kls", stored);
        // Fetched again in each round: the pointer from an earlier round must not be kept past
        // LayerStack::shutdown.
        GameData* gameData = GameData::instance();
        loadBounded(gameData);
        // Each name goes to both the wave and the stream call, so both meet names they do not
        // know: click is no stream, music is no wave, and gone and the empty name are neither in
        // the intact document.
        for (const char* name : {"click", "gone", "", "music"}) {
            playWave(name);
            playWaveSet("ws");
            playStreamOnTrack(name, nullptr, "####", 0);
        }
        // The stop comes before the update, so updateAudio works on sounds that were just started
        // and then told to stop.
        stopAudioOnLayerTransition();
        updateAudio();
        gameData->runStartActions();
        // The sequence q leads to room, for which this test has sprites and points but writes no
        // script file.
        gameData->playScreenSequence("q");
        // Comes after the start actions and the screen sequence, so that calls they deferred take
        // effect before the layers are updated and drawn.
        DeferredCallQueue::instance().run();
        LayerStack::updateAll();
        LayerStack::drawAll();
        LayerStack::shutdown();
        // Card records live in their own tables and not in the game data object, so shutdown alone
        // would leave cards, decks and conditions of this document for the next one to find.
        cards::clearCardTables();
        // Audio closes only after the game data has released its sounds, and is opened again so
        // the next document starts without playing tracks from this one.
        shutdownAudio();
        initAudio();
    });
}

} // namespace
} // namespace kesto
