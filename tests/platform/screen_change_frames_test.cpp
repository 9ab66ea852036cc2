// A screen change behind a loading screen, end to end: the real program on
// the null host with data built by kesto-pack. The game data's start list
// sets the screen "hall" with the loading screen "veil" and the setup list
// "setup". The veil is drawn above everything while the hall loads (its load
// list holds it for a while); once the hall has loaded the veil hides and
// goes, and the hall's setup list loads the screen "hud" on top of it.

#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "tests/platform/frame_colours.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/layer_stack_probes.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

constexpr std::uint32_t kVeilRed = 0xFFC80000;
constexpr std::uint32_t kHallDusk = 0xFF282878;
constexpr std::uint32_t kBadgeGreen = 0xFF00FF00;

// One paint: the scene it painted (noted at the present before it) and the
// pixels it showed (at its own present).
struct Paint {
    bool veilOnTop = false;
    bool hallLoading = false;
    bool hudLoaded = false;
    std::uint32_t centre = 0;
    std::uint32_t badge = 0;
};

class ScreenChangeFramesTest : public ProgramFixture {
protected:
    ScreenChangeFramesTest()
    {
        registerTestActions();
        TestPicture::registerKind();
    }

    std::vector<Paint> runFrames(int count)
    {
        std::vector<Paint> paints(1);
        for (int frame = 1; frame < count; ++frame) {
            at(frame, [&paints] {
                paints.back().centre = compat::lastFrame().at(400, 300);
                paints.back().badge = compat::lastFrame().at(200, 150);
                Paint& next = paints.emplace_back();
                SpriteContainer* topmost = LayerStack::state().topmostLayer;
                next.veilOnTop = topmost && topmost->name == "veil";
                SpriteContainer* hall = LayerStack::findByName("hall");
                next.hallLoading = !hall || hall->isLoading();
                SpriteContainer* hud = LayerStack::findByName("hud");
                next.hudLoaded = hud && !hud->isLoading();
            });
        }
        EXPECT_EQ(run(count), 0);
        paints.erase(paints.begin());
        paints.pop_back();
        return paints;
    }
};

TEST_F(ScreenChangeFramesTest, TheLoadingScreenCoversTheLoadThenTheScreenAndItsSetupShow)
{
    const std::string backdrop = R"( backdrop="1" right="799" bottom="599" x="400" y="300")";
    ASSERT_TRUE(buildArchive(
        folder(), "kesto_win/1.aeg",
        {{"kesto_win/gamedata.kls",
          "<gamedata><colors><color name=\"dusk\" red=\"40\" green=\"40\" blue=\"120\"/></colors>"
          "<start_actions><set_screen screen=\"hall\" loading_screen=\"veil\" setup_actions=\"setup\"/>"
          "</start_actions></gamedata>"},
         {"kesto_win/veil/veil.kel", "<layer><test_picture name=\"cloth\"" + backdrop + " red=\"200\"/></layer>"},
         {"kesto_win/veil/veil.kls", "<layer><hidden_actions><test_mark tag=\"veil hidden\"/></hidden_actions>"
                                     "<start_actions><test_mark tag=\"veil started\"/></start_actions></layer>"},
         {"kesto_win/hall/hall.kel", "<layer><test_picture name=\"frame\"" + backdrop + " alpha=\"0\"/></layer>"},
         {"kesto_win/hall/hall.kls", "<layer color=\"dusk\">"
                                     "<load_actions wait=\"1\"><test_wait runs=\"20\"/></load_actions>"
                                     "<action_list name=\"setup\"><load_screen screen=\"hud\"/>"
                                     "<test_mark tag=\"hud loaded\"/></action_list>"
                                     "<start_actions><test_mark tag=\"hall started\"/></start_actions>"
                                     "</layer>"},
         {"kesto_win/hud/hud.kel", "<layer><test_picture name=\"frame\"" + backdrop + " alpha=\"0\"/>"
                                   "<test_picture name=\"badge\" x=\"200\" y=\"150\" right=\"99\" bottom=\"99\""
                                   " green=\"255\"/></layer>"},
         {"kesto_win/hud/hud.kls", "<layer/>"}}));
    markLog().clear();
    std::vector<Paint> paints = runFrames(200);

    std::size_t covered = 0;
    std::size_t first = paints.size();
    for (std::size_t i = 0; i < paints.size(); ++i) {
        if (!paints[i].veilOnTop || !paints[i].hallLoading || !nearColour(paints[i].centre, kVeilRed))
            continue;
        first = std::min(first, i);
        ++covered;
    }
    EXPECT_GT(covered, 15u) << "the veil is drawn while the hall loads";
    std::size_t shown = first;
    while (shown < paints.size() && (paints[shown].veilOnTop || paints[shown].hallLoading))
        ++shown;
    ASSERT_LT(shown, paints.size()) << "the hall loads and the veil goes";
    std::size_t withHud = shown;
    while (withHud < paints.size() && !paints[withHud].hudLoaded)
        ++withHud;
    ASSERT_LT(withHud, paints.size()) << "the setup list loads the hud";
    for (std::size_t i = shown; i < paints.size(); ++i) {
        EXPECT_FALSE(paints[i].veilOnTop) << "paint " << i;
        EXPECT_TRUE(nearColour(paints[i].centre, kHallDusk)) << "the hall's colour, paint " << i;
        if (i >= withHud) {
            EXPECT_TRUE(nearColour(paints[i].badge, kBadgeGreen)) << "the hud above the hall, paint " << i;
        }
    }
    EXPECT_EQ(markLog(), (Names{"veil hidden", "veil started", "hud loaded", "hall started"}))
        << "the hall's own start list follows its setup list";
}

} // namespace
} // namespace kesto::test
