// The start-up splash: shown while the game data loads and for at least
// 1400 ms, then the game-data event and its removal; and the real program
// showing it.

#include "app/window.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/event.h"
#include "scene/containers/game_data.h"
#include "scene/containers/sprite_container.h"
#include "script/scene_events.h"
#include "tests/app/splash_frame.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/headless_app.h"

#include <algorithm>
#include <string>

namespace kesto::test {
namespace {

bool gameDataBusy = true;

bool beginSlowSection(const XmlElement*, SpriteContainer*, DocumentLoader*, void**)
{
    return gameDataBusy;
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Event<EventLoadGameDataArgListType>::connect([this](const EventLoadGameDataArgListType&) { ++posts_; });
        Event<EventDestroyingLayerArgListType>::connect([this](const EventDestroyingLayerArgListType& args) {
            if (args.container->name == "KestoSplash")
                removedAt_ = elapsed_;
        });
    }

    // Frames of 100 ms until the splash is removed; the time it was removed.
    int runUntilRemoved(int limitMs = 10000)
    {
        app_.boot();
        for (elapsed_ = 0; removedAt_ < 0 && elapsed_ <= limitMs; elapsed_ += 100) {
            if (elapsed_ == 3000)
                gameDataBusy = false;
            app_.frame(100);
        }
        // The posted event is dispatched at the next tick.
        app_.frame(100);
        return removedAt_;
    }

    HeadlessApp app_;
    int elapsed_ = 0;
    int removedAt_ = -1;
    int posts_ = 0;
};

TEST_F(SplashTest, GameDataThatLoadsAtOnceKeepsTheSplashFor1400Milliseconds)
{
    int removed = runUntilRemoved();
    EXPECT_EQ(removed, 1400) << "1400 ms after its first update";
    EXPECT_GE(posts_, 1) << "the game-data event was posted";
    EXPECT_FALSE(GameData::instance()->isLoading());
}

TEST_F(SplashTest, SlowGameDataKeepsTheSplashUntilItHasLoaded)
{
    ElementRegistry::registerElement("slow_section", gameDataSectionRegistry(), beginSlowSection, nullptr);
    app_.folder().write("kesto_win/gamedata.kls", scrambledDocument("<gamedata><slow_section/></gamedata>"));
    int removed = runUntilRemoved();
    EXPECT_GE(removed, 3000);
    EXPECT_LE(removed, 3200);
    EXPECT_EQ(posts_, 1);
}

// The real program on the null host: the splash's picture is centred on the
// black screen of the first frames.
TEST_F(ProgramFixture, TheProgramShowsTheSplashAtStart)
{
    compat::Frame shown;
    at(5, [&] { shown = compat::lastFrame(); });
    EXPECT_EQ(run(6), 0);
    ASSERT_EQ(shown.width, 800);
    EXPECT_EQ(shown.at(5, 5), 0xFF000000u) << "black around the picture";
    EXPECT_NE(shown.at(400, 300), 0xFF000000u) << "the picture in the middle";
    EXPECT_EQ(shown.hash(), kSplashFrameHash) << std::hex << shown.hash();
}

// The picture by the letterbox size: the small one below 428 x 201, shown at
// its own size unless that is more than 1 / 1.4 of the rectangle.
struct PictureCase {
    int clientWidth;
    int clientHeight;
    int shownWidth;
};

class SplashPictureTest : public ProgramFixture, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(SplashPictureTest, ThePictureSizeFollowsTheLetterbox)
{
    compat::options().monitors = {{0, 0, 1920, 1200}};
    compat::options().workArea = {0, 0, 1920, 1160};
    writeUserConfig("<config><video width=\"" + std::to_string(GetParam().clientWidth) + "\" height=\"" +
                    std::to_string(GetParam().clientHeight) + "\"/></config>");
    compat::Frame shown;
    at(3, [&] { shown = compat::lastFrame(); });
    EXPECT_EQ(run(4), 0);
    ASSERT_EQ(shown.width, GetParam().clientWidth);
    int row = shown.height / 2;
    int left = shown.width;
    int right = -1;
    for (int x = 0; x < shown.width; ++x) {
        if (shown.at(x, row) != 0xFF000000u) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_NEAR(right - left + 1, GetParam().shownWidth, 1);
}

INSTANTIATE_TEST_SUITE_P(Letterboxes, SplashPictureTest,
                         ::testing::Values(PictureCase{1280, 960, 427}, PictureCase{500, 375, 358},
                                           PictureCase{427, 320, 203}),
                         [](const auto& info) { return std::to_string(info.param.clientWidth); });

} // namespace
} // namespace kesto::test
