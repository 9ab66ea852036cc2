// From start-up to the first screen, end to end: the real program on the
// null host with data built by kesto-pack. The splash shows while the game
// data loads, one step per tick; the game data's start list sets the screen
// "title"; the loading screen shows while "title" loads its sprites, points
// and document, and hides once it has loaded; the frames then show the
// title's sprites. A damaged game data or title document is told on standard
// error, and nothing is told when the data is sound.

#include "core/clock.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/event.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/sprite.h"
#include "tests/platform/frame_colours.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

// The global times of the calls of a game-data section that stays busy for
// three calls.
std::vector<std::uint32_t>& sectionCalls()
{
    static std::vector<std::uint32_t> calls;
    return calls;
}

bool beginThreeStepSection(const XmlElement*, SpriteContainer*, DocumentLoader*, void**)
{
    sectionCalls().push_back(globalTime());
    return sectionCalls().size() < 3;
}

// One paint: what the scene was when it was painted, and what it showed.
// A frame is presented when the next one begins, so each present shows the
// paint before it, and the scene it painted is the one noted at that earlier
// present (after the tick that came before that paint).
struct Paint {
    std::string bottom;
    bool titleLoading = false;
    // The points of the title's sprite "sun", from the title's ".ked" file.
    std::vector<IntPoint> sunPoints;
    bool loadingShown = false;
    std::uint32_t centre = 0;
    std::uint32_t sun = 0;
};

class FirstScreenTest : public ProgramFixture {
protected:
    FirstScreenTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        // Deferred, so that the walk holds at it and each step calls it once.
        ElementRegistry::registerElement("test_three_steps", gameDataSectionRegistry(), beginThreeStepSection,
                                         nullptr, true);
        loadEvents_ = Event<EventLoadGameDataArgListType>::connect(
            [this](const EventLoadGameDataArgListType&) { ++loadEventsFired; });
    }
    ~FirstScreenTest() override { Event<EventLoadGameDataArgListType>::disconnect(loadEvents_); }

    // Runs the program for that many frames; the paints they showed.
    std::vector<Paint> runFrames(int count)
    {
        std::vector<Paint> paints(1);
        for (int frame = 1; frame < count; ++frame) {
            at(frame, [&paints] {
                Paint& shown = paints.back();
                Layer* loading = gameDataLoadingScreen();
                shown.loadingShown = loading && loading->shown;
                shown.centre = compat::lastFrame().at(400, 300);
                shown.sun = compat::lastFrame().at(200, 150);
                Paint& next = paints.emplace_back();
                next.bottom = LayerStack::bottomName();
                SpriteContainer* title = LayerStack::findByName("title");
                next.titleLoading = title && title->isLoading();
                if (Sprite* sun = title ? title->findSprite("sun") : nullptr)
                    next.sunPoints = sun->points;
            });
        }
        EXPECT_EQ(run(count), 0);
        // The first present shows the first paint; the last paint is not shown.
        paints.erase(paints.begin());
        paints.pop_back();
        return paints;
    }

    int loadEventsFired = 0;

private:
    int loadEvents_ = 0;
};

TEST_F(FirstScreenTest, FromTheSplashToTheFramesOfTheTitle)
{
    ASSERT_TRUE(buildArchive(
        folder(), "kesto_win/1.aeg",
        {{"kesto_win/gamedata.kls", "<gamedata>"
                                    "<colors><color name=\"night\" red=\"16\" green=\"24\" blue=\"64\"/></colors>"
                                    "<loading_screen screen=\"loading\"/>"
                                    "<test_three_steps/>"
                                    "<start_actions><set_screen screen=\"title\"/></start_actions>"
                                    "</gamedata>"},
         {"kesto_win/loading/loading.kel",
          "<layer version=\"2\"><test_picture name=\"veil\" backdrop=\"1\" right=\"799\" bottom=\"599\""
          " x=\"400\" y=\"300\" red=\"200\"/></layer>"},
         {"kesto_win/loading/loading.kls",
          "<layer><hidden_actions><test_mark tag=\"loading hidden\"/></hidden_actions></layer>"},
         {"kesto_win/title/title.kel",
          "<layer version=\"2\">"
          "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\" alpha=\"0\"/>"
          "<test_picture name=\"sun\" x=\"200\" y=\"150\" right=\"99\" bottom=\"99\" red=\"255\" green=\"220\"/>"
          "</layer>"},
         {"kesto_win/title/title.ked", "<points><sprite name=\"sun\"><point x=\"5\" y=\"6\"/></sprite></points>"},
         {"kesto_win/title/title.kls", "<layer color=\"night\">"
                                       "<action_list name=\"welcome\"/>"
                                       "<start_actions><test_mark tag=\"title started\"/></start_actions>"
                                       "</layer>"}}));
    markLog().clear();
    ::testing::internal::CaptureStderr();
    std::vector<Paint> paints = runFrames(140);
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "") << "sound data is not reported";
    ASSERT_EQ(paints.size(), 138u);

    // The game data walked one step per tick while the splash showed.
    ASSERT_EQ(sectionCalls().size(), 3u);
    EXPECT_LT(sectionCalls()[0], sectionCalls()[1]);
    EXPECT_LT(sectionCalls()[1], sectionCalls()[2]);
    EXPECT_GE(loadEventsFired, 1) << "the splash posted the game-data event";

    std::size_t splash = 0;
    while (splash < paints.size() && paints[splash].bottom == "KestoSplash")
        ++splash;
    ASSERT_GT(splash, 80u) << "the splash stays at least 1400 ms";
    EXPECT_FALSE(nearColour(paints[splash - 1].centre, 0xFF000000)) << "the splash's picture";
    EXPECT_FALSE(paints[splash - 1].loadingShown) << "the splash is drawn: nothing loads";

    std::size_t loaded = splash;
    while (loaded < paints.size() && (paints[loaded].bottom != "title" || paints[loaded].titleLoading))
        ++loaded;
    ASSERT_LT(loaded, paints.size()) << "the title loads";
    ASSERT_GT(loaded - splash, 2u) << "over a few ticks";
    for (std::size_t i = splash; i < loaded; ++i) {
        EXPECT_TRUE(paints[i].loadingShown) << "paint " << i;
        EXPECT_TRUE(nearColour(paints[i].centre, 0xFFC80000)) << "the loading screen, paint " << i;
    }
    EXPECT_EQ(paints[loaded].sunPoints, (std::vector<IntPoint>{{5, 6}}));
    for (std::size_t i = loaded; i < paints.size(); ++i) {
        EXPECT_FALSE(paints[i].loadingShown) << "paint " << i;
        EXPECT_TRUE(nearColour(paints[i].centre, 0xFF101840)) << "the title's colour, named in the game data";
        EXPECT_TRUE(nearColour(paints[i].sun, 0xFFFFDC00)) << "the title's sprite";
    }
    EXPECT_EQ(markLog(), (std::vector<std::string>{"title started", "loading hidden"}));
}

// A game whose start list shows the title, which marks its start.
DataFiles titleGame(std::string gameData, std::string titleDocument)
{
    return {{"kesto_win/gamedata.kls", std::move(gameData)},
            {"kesto_win/title/title.kel",
             "<layer version=\"2\"><test_picture name=\"sun\" right=\"9\" bottom=\"9\"/></layer>"},
            {"kesto_win/title/title.kls", std::move(titleDocument)}};
}

const char* const kSoundGameData = "<gamedata><start_actions><set_screen screen=\"title\"/></start_actions></gamedata>";
const char* const kSoundTitle = "<layer><start_actions><test_mark tag=\"title started\"/></start_actions></layer>";

// Damaged data stays quiet for the player (here a black window, or a screen
// whose start list never runs), but whoever made it is told on standard error
// which document it is and where in it the damage lies.
TEST_F(FirstScreenTest, DamagedGameDataIsToldOnStandardError)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg",
                             titleGame("<gamedata>\n  <start_actions><set_screen screen=\"title\"/>\n</gamedata>",
                                       kSoundTitle)));
    markLog().clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(140), 0);
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "kesto_win/gamedata.kls:3:3: not a well-formed document; it is skipped\n");
    EXPECT_TRUE(markLog().empty()) << "the title is never set";
}

TEST_F(FirstScreenTest, ADamagedFirstScreenIsToldOnStandardError)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg",
                             titleGame(kSoundGameData, "<layer>\n<start_actions>\n\t<test_mark tag=\"title started\"/>"
                                                       "\n</start_actions\n</layer>")));
    markLog().clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(140), 0);
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "kesto_win/title/title.kls:5:1: not a well-formed document; it is skipped\n");
    EXPECT_TRUE(markLog().empty()) << "the title's start list is lost with its document";
}

// A screen the game names but no archive holds (a misspelt name, a file left
// out of the pack) is told as missing; the optional files a screen may have
// beside its document are not.
TEST_F(FirstScreenTest, AMissingFirstScreenIsToldOnStandardError)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg",
                             {{"kesto_win/gamedata.kls",
                               "<gamedata><start_actions><set_screen screen=\"titel\"/></start_actions></gamedata>"}}));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(140), 0);
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "kesto_win/titel/titel.kls: the document was not found; it is skipped\n");
}

} // namespace
} // namespace kesto::test
