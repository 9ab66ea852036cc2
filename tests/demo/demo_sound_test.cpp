// The demo's sounds in the headless host's capture while the click-through
// session plays: the buttons' click when "Play" is let go, the title's music
// once the game data has loaded, and its crossfade to the second screen's
// music after "Play".

#include "tests/demo/demo_folder.h"
#include "tests/demo/demo_session.h"
#include "tests/demo/headless_player.h"
#include "tests/support/wave_files.h"
#include "tools/demo-art/click_sound.h"
#include "tools/demo-art/sound_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

// The lowest partial of each music loop, as the generator made it: the
// title's chord and the second screen's.
const double kTitleHertz = art::titleLoop().partials.front().frequency;
const double kSecondHertz = art::secondLoop().partials.front().frequency;

// The headless player that notes how much sound had been captured when each
// tick's first frame was presented.
class ListeningPlayer : public HeadlessPlayer {
public:
    void framePresented(int frame, int ticks) override
    {
        HeadlessPlayer::framePresented(frame, ticks);
        while (static_cast<int>(capturedAt_.size()) <= ticks)
            capturedAt_.push_back(capturedFrames());
    }

    // The amplitude of the tone over the ticks [from, to).
    double tone(int from, int to, double hertz) const
    {
        auto at = [this](int tick) { return capturedAt_[static_cast<std::size_t>(std::clamp(tick, 0, lastTick()))]; };
        return toneAmplitude(capturedLeft(at(from), at(to)), hertz);
    }
    int lastTick() const { return static_cast<int>(capturedAt_.size()) - 1; }

private:
    std::vector<std::size_t> capturedAt_;
};

class DemoSoundTest : public ::testing::Test {
protected:
    DemoSoundTest()
    {
        compat::useVirtualTime(1000);
        compat::clearAudioCapture();
        folder_.enter();
        compat::useUserFolders(folder_.pathOf("user"));
    }

    void play(ListeningPlayer& player)
    {
        playQuietDemoSession(session, player);
        ASSERT_GT(player.lastTick(), releaseOfPlay() + 100);
    }

    // The second release of the session is the one on "Play" (the first
    // lets go of the spinner, which is no button).
    int releaseOfPlay() const
    {
        int releases = 0;
        for (const SessionInput& input : session.inputs)
            if (input.kind == SessionInput::Release && ++releases == 2)
                return input.tick;
        return -1;
    }
    int firstLookOf(const std::string& screen) const
    {
        for (const SessionLook& look : session.looks)
            if (look.screen == screen)
                return look.tick;
        return -1;
    }

    DemoSession session = clickThroughSession();
    DemoFolder folder_;
};

TEST_F(DemoSoundTest, LettingGoOfPlayClicks)
{
    ListeningPlayer player;
    play(player);
    int release = releaseOfPlay();
    ASSERT_GT(release, 0);
    EXPECT_LT(player.tone(release - 3, release, art::kClickHertz), 0.005) << "pressing is silent";
    EXPECT_GT(player.tone(release, release + 4, art::kClickHertz), 0.02) << "the click follows the release";
}

TEST_F(DemoSoundTest, TheTitlesMusicPlaysAndCrossfadesToTheSecondScreensAfterPlay)
{
    const std::filesystem::path streams = std::filesystem::path(KESTO_DEMO_TREE) / "kesto_win" / "streams";
    for (const char* loop : {"title.ogg", "second.ogg"}) {
        if (!std::filesystem::exists(streams / loop))
            GTEST_SKIP() << "the demo data has no music loop " << loop << " to listen for";
    }
    ListeningPlayer player;
    play(player);
    // Just before "Play" is let go the title's music has faded in.
    int release = releaseOfPlay();
    ASSERT_GT(release, firstLookOf("title"));
    double titleFull = player.tone(release - 12, release - 4, kTitleHertz);
    EXPECT_GT(titleFull, 0.12) << "the title's music plays once the game data has loaded";
    EXPECT_LT(player.tone(release - 12, release - 4, kSecondHertz), 0.03);

    // After "Play" the title's music fades out while the second screen's
    // fades in: some stretch holds both, and in the end only the second.
    int crossfades = 0;
    for (int tick = release; tick < release + 50; tick += 4) {
        double fading = player.tone(tick, tick + 8, kTitleHertz);
        double rising = player.tone(tick, tick + 8, kSecondHertz);
        if (fading > 0.25 * titleFull && rising > 0.25 * titleFull)
            ++crossfades;
    }
    EXPECT_GT(crossfades, 0) << "the music crossfades rather than cutting over";
    int settled = release + 60;
    EXPECT_GT(player.tone(settled, settled + 20, kSecondHertz), 0.12);
    EXPECT_LT(player.tone(settled, settled + 20, kTitleHertz), 0.03);
}

} // namespace
} // namespace kesto::test
