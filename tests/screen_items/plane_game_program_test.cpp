// The plane game end to end: the real program on the null host with 16 ms
// frames and data built by kesto-pack. Two planes spawn at markers headed
// for the runway; the player clicks one, sets the sliders' values and
// updates it; both land within ten simulated seconds and complete the game.
// With a wall across one path, the crash is named instead.

#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/airplane.h"
#include "screen_items/slider_value.h"
#include "screen_items/value_table.h"
#include "script/action_runs.h"
#include "state/high_scores_section.h"
#include "state/profile.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"
#include "tests/support/text_data.h"

#include <string>
#include <vector>

namespace kesto::test {
namespace {

using screenItems::PlaneManager;

// The field: two markers 100 pixels from a runway 100 wide at the centre,
// one below it heading up and one left of it heading right. A field radius
// of 3 makes 360 units an hour 10 pixels a second. With `wall`, a wall
// stands across the left plane's path.
DataFiles planeGame(bool wall)
{
    // The right and bottom attributes name the last pixel, so 99 makes the runway 100 wide. The
    // plane, its selected form and the slash stand outside the screen, as they serve only as
    // patterns for the clones that fly.
    std::string sprites =
        "<layer version=\"2\">"
        "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\" green=\"64\"/>"
        "<test_picture name=\"plane\" x=\"-100\" y=\"-100\" right=\"19\" bottom=\"19\" red=\"255\"/>"
        "<test_picture name=\"sel\" x=\"-100\" y=\"-100\" right=\"19\" bottom=\"19\" green=\"255\"/>"
        "<test_picture name=\"slash\" x=\"-100\" y=\"-100\" right=\"9\" bottom=\"1\" blue=\"255\"/>"
        "<test_picture name=\"runway\" x=\"400\" y=\"300\" right=\"99\" bottom=\"19\" red=\"128\" blue=\"128\"/>"
        "<test_picture name=\"m1\" x=\"400\" y=\"400\" right=\"1\" bottom=\"1\"/>"
        "<test_picture name=\"m2\" x=\"300\" y=\"300\" right=\"1\" bottom=\"1\"/>";
    // The wall's centre is at 340, between the marker at 300 and the point at 350 where the plane
    // would come within 50 pixels of the runway's centre and land. It is therefore reached first.
    if (wall)
        sprites += "<test_picture name=\"wall\" x=\"340\" y=\"300\" right=\"9\" bottom=\"59\" red=\"255\"/>";
    sprites += "<string name=\"status\" key=\"blank\" x=\"-200\" y=\"-200\" right=\"159\" bottom=\"59\"/>"
               "<string name=\"crash\" key=\"blank\" x=\"400\" y=\"40\" right=\"399\" bottom=\"29\"/>"
               "<string name=\"landed\" key=\"landed\" x=\"400\" y=\"560\" right=\"199\" bottom=\"29\"/>"
               "<string name=\"best\" key=\"blank\" x=\"400\" y=\"580\" right=\"199\" bottom=\"29\"/>"
               "<test_picture name=\"needle\" x=\"700\" y=\"100\" right=\"3\" bottom=\"59\"/>"
               "<test_picture name=\"q0\" x=\"660\" y=\"200\" right=\"19\" bottom=\"19\"/>"
               "<test_picture name=\"q1\" x=\"690\" y=\"200\" right=\"19\" bottom=\"19\"/>"
               "<string name=\"heading\" key=\"blank\" x=\"700\" y=\"250\" right=\"99\" bottom=\"19\"/>"
               "<string name=\"altitude\" key=\"blank\" x=\"700\" y=\"270\" right=\"99\" bottom=\"19\"/>"
               "<string name=\"speed\" key=\"blank\" x=\"700\" y=\"290\" right=\"99\" bottom=\"19\"/>"
               "<string name=\"callsign\" key=\"blank\" x=\"700\" y=\"310\" right=\"99\" bottom=\"19\"/>"
               "</layer>";
    // The manager starts no planes itself; the start actions do it in a fixed order. The reseed
    // comes before the spawns so that call signs and altitudes repeat on every run, and the total
    // of two is set before any plane can land. Simple landing lets a plane land at cruise speed
    // and from any height it was given.
    std::string items =
        "<layer><action_set name=\"planes\"><entry gesture=\"up\" cursor_mode=\"any\"><select_plane/></entry>"
        "</action_set>"
        "<action_list name=\"apply\"><update_plane/></action_list>"
        "<action_list name=\"crashed\"><set_crash_status string=\"crash\"/></action_list>"
        "<action_list name=\"done\"><test_mark tag=\"complete\"/></action_list>"
        "<plane_manager sprite=\"plane\" selected=\"sel\" slash=\"slash\" status=\"status\" runway=\"runway\""
        " trail_sprite=\"\" plane_set=\"jets\" plane_actions=\"planes\" collide_actions=\"crashed\""
        " complete_actions=\"done\" simple_landing=\"1\" radar_sweep=\"0\" field_radius=\"3\" start_planes=\"0\"" +
        std::string(wall ? " collision_map=\"wall\"" : "") +
        "/>"
        "<plane_info num_landed=\"landed\" best_score=\"best\"/>"
        "<plane_ui compass_needle=\"needle\" heading=\"heading\" altitude=\"altitude\" speed=\"speed\""
        " callsign=\"callsign\"><radio_group><q name=\"q0\"/><q name=\"q1\"/></radio_group></plane_ui>"
        "<start_actions><reseed seed=\"1\"/><start_game_clock/><set_total_planes amount=\"2\"/>"
        "<spawn_plane marker=\"m1\" heading=\"0\"/><spawn_plane marker=\"m2\" heading=\"90\"/></start_actions>"
        "</layer>";
    // The game's start action switches to the screen called field, whose sprites and items are in
    // the folder of that name. The three names must agree, or the layer looked up by the fixture
    // does not appear.
    return {{"kesto_win/gamedata.kls",
             "<gamedata><plane_set name=\"jets\"><jet model=\"B737\" climb=\"1200\" descend=\"1800\" turn=\"3\""
             " accel=\"2\" decel=\"2\" approach_speed=\"140.7\" max_alt=\"30000\" max_vel=\"450\"/>"
             "<plane sign=\"AB123\"/><plane sign=\"CD456\"/><plane sign=\"EF789\"/></plane_set>"
             "<start_actions><set_screen screen=\"field\"/></start_actions></gamedata>"},
            {"kesto_win/field/field.kel", sprites},
            {"kesto_win/field/field.kls", items}};
}

// Runs the whole program once per test and watches it from frame callbacks. play() builds the
// archive and schedules a callback for every frame; these wait until both planes and the pointer
// exist, then click a plane, give it orders and, near the end, copy the results into an Outcome.
// The copy is needed because the layer is looked up afresh through field() and manager() while the
// program runs, and the tests judge only after it has ended.
class PlaneGameProgramTest : public ProgramFixture {
protected:
    PlaneGameProgramTest()
    {
        // The actions and the picture kind must be known before the program loads data that uses
        // them.
        registerTestActions();
        TestPicture::registerKind();
        // The mark log is shared by all tests of the process, so marks of an earlier test would
        // otherwise be counted here.
        markLog().clear();
        writeTestFont(folder(), "sans");
        writeStringTable(folder(), "<strings><language code=\"en\" font=\"sans\" size=\"12\">"
                                   "<string key=\"blank\" value=\"\"/><string key=\"landed\" value=\"Landed: \"/>"
                                   "</language></strings>");
    }

    // A layer still loading is treated as absent, so the callbacks do not look at one that is only
    // partly built.
    static SpriteContainer* field()
    {
        SpriteContainer* layer = LayerStack::findByName("field");
        return layer && !layer->isLoading() ? layer : nullptr;
    }
    // The manager is reached through the record it attaches to its plane sprite. Each step may
    // fail during the first frames, and then the result is null and the callback waits.
    static PlaneManager* manager()
    {
        Sprite* plane = field() ? field()->findSprite("plane") : nullptr;
        AttachedObject* record = plane ? plane->findAttached("plane_manager") : nullptr;
        return record ? static_cast<PlaneManager*>(record->data) : nullptr;
    }
    // Checks nothing: call it only once the field is loaded, and with the name of a string sprite.
    static std::u16string textOf(const char* name)
    {
        return static_cast<StringSprite*>(field()->findSprite(name))->suffix;
    }

    // What the game leaves: the labels of the two planes, the texts and the scores.
    struct Outcome {
        bool selected = false;
        std::u16string orders;
        std::uint32_t landed = 0;
        // In the order of landing, which is not the order of spawning in general.
        std::vector<std::u16string> labels;
        std::u16string crash;
        std::u16string landedText;
        std::u16string bestText;
        std::uint32_t bestLanded = 0;
        std::uint32_t bestTime = 0;
    };

    Outcome play(bool wall)
    {
        EXPECT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", planeGame(wall)));
        Outcome outcome;
        // Set once by the first callback that finds the game ready, then used as the zero point of
        // the steps below. It stays 0 if the planes never appear, which is checked after the run.
        int readyAt = 0;
        for (int frame = 1; frame < 700; ++frame) {
            // The frame is captured by value because the loop changes it before any callback runs.
            // The rest can be references, since run() is called further down in this same
            // function.
            at(frame, [&, frame] {
                PlaneManager* game = manager();
                if (readyAt == 0 && game && game->planes.size() == 2 && !pointerList().empty())
                    readyAt = frame;
                if (readyAt == 0)
                    return;
                int step = frame - readyAt;
                // Planes that have landed leave the list, so it may be empty in later frames.
                const Sprite* first = game->planes.empty() ? nullptr : game->planes[0]->planeSprite;
                // Press and release are injected together, as select_plane answers the release of
                // the button.
                if (step == 1 && first) {
                    compat::injectMouseMove(static_cast<int>(first->location.x), static_cast<int>(first->location.y));
                    compat::injectMouseButton(0, true);
                    compat::injectMouseButton(0, false);
                }
                // Two frames after the click, so that the input has passed through the program and
                // the selection stands before the orders are given.
                if (step == 3) {
                    outcome.selected = game->selected != nullptr;
                    sliderValues().byBit(findSliderValue("altitude"))->set(0.000001f);
                    sliderValues().byBit(findSliderValue("speed"))->set(0.999999f);
                    // Runs the list with update_plane, as a button of the game would; until then
                    // the slider values are only pending.
                    runActionList(Context{field()}, nullptr, nullptr, field()->actionLists["apply"], nullptr);
                    outcome.orders = textOf("callsign") + u" " + textOf("altitude") + u" " + textOf("speed");
                }
                // At 16 ms a frame this is about 11 seconds in, enough for both flights and still
                // before the run ends.
                if (frame == 690) {
                    outcome.landed = game->landed;
                    // The manager keeps the records of landed planes, so their labels can still be
                    // read with the last altitude and speed shown.
                    for (const PlaneManager::Airplane* plane : game->landedPlanes)
                        outcome.labels.push_back(static_cast<StringSprite*>(plane->labelSprite.get())->suffix);
                    outcome.crash = textOf("crash");
                    outcome.landedText = textOf("landed");
                    outcome.bestText = textOf("best");
                    if (auto* scores = activeSection<profileSections::HighScores>()) {
                        outcome.bestLanded = scores->scores["landed"];
                        outcome.bestTime = scores->scores["time"];
                    }
                }
            });
        }
        EXPECT_EQ(run(700), 0);
        EXPECT_NE(readyAt, 0) << "the planes spawn";
        return outcome;
    }
};

TEST_F(PlaneGameProgramTest, TwoPlanesLandAndCompleteTheGame)
{
    Outcome outcome = play(false);
    EXPECT_TRUE(outcome.selected) << "the click selects the plane";
    EXPECT_EQ(outcome.orders, u"CD456 15 450") << "the sliders' bottom altitude and top speed";
    // The selected plane's label shows 406, on its way from the cruise speed 360 to the ordered
    // 450; the other still has 360.
    EXPECT_EQ(outcome.landed, 2u);
    // The call signs of the seeded draws; the selected plane, sped up, lands first.
    EXPECT_EQ(outcome.labels,
              (std::vector<std::u16string>{u"CD456\n16 3 406\nISP B737", u"EF789\n23 3 360\nISP B737"}));
    // Only the suffix is read; the word before the number comes from the string's own entry.
    EXPECT_EQ(outcome.landedText, u"2");
    EXPECT_EQ(outcome.bestLanded, 2u);
    // The slower plane has 50 of its 100 pixels to fly before it is near enough to land. At 10
    // pixels a second that is about 5 seconds, which matches the time of the second landing.
    EXPECT_EQ(outcome.bestTime, 5084u);
    EXPECT_EQ(outcome.bestText, u"Best Score: 2 / 0:05");
    EXPECT_EQ(outcome.crash, u"");
    EXPECT_EQ(markLog(), std::vector<std::string>{"complete"});
}

TEST_F(PlaneGameProgramTest, AWallAcrossOnePathIsTheCrash)
{
    // The wall stands in the way of the plane from the second marker, which has the call sign
    // EF789; the clicked plane comes from below and does not meet it.
    Outcome outcome = play(true);
    EXPECT_EQ(outcome.crash, u"EF789 has collided with the Wall");
}

} // namespace
} // namespace kesto::test
