// "play_stream": the stream it starts, on which track and with which fade,
// and the list it runs when the stream has ended.

#include "core/clock.h"
#include "core/event.h"
#include "platform/audio/audio.h"
#include "platform/audio/stream_crossfade.h"
#include "scene/containers/layer.h"
#include "scene/script/action_registration.h"
#include "script/scene_events.h"
#include "tests/support/packed_data.h"
#include "tests/support/recording_stream.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/tone_stream.h"
#include "tests/support/wave_files.h"
#include "platform/compat/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

class PlayStreamTest : public test::ScreenActionScene {
protected:
    PlayStreamTest()
    {
        initAudio();
        registerActions();
        // The layer data must be packed before loadedLayer() is called for it below.
        EXPECT_TRUE(data.pack(layerFiles("hall", "<layer>"
                                                 "<action_list name=\"done\"><test_mark tag=\"done\"/></action_list>"
                                                 "</layer>")));
        hall = loadedLayer("hall");
        theme = test::registerRecordingStream("theme", &plays, "music");
        // The mark log is reached through a free function and outlives a single test, so old marks
        // are dropped here.
        test::markLog().clear();
    }
    ~PlayStreamTest() override { shutdownAudio(); }

    // Runs the actions about the hall, then a tick.
    bool run(const std::string& actions)
    {
        // The result is taken before the tick and tells whether the list finished at once: false
        // means an action still holds it. The tick then lets watching actions take a step.
        bool ended = runActions(hall, actions);
        test::tickScene();
        return ended;
    }

    Layer* hall = nullptr;
    // The recording stream is given the address of this vector, so it must stay in place while the
    // stream is in use.
    std::vector<test::RecordingStream::Play> plays;
    test::RecordingStream* theme = nullptr;
};

TEST_F(PlayStreamTest, AStreamThatIsNotRegisteredStartsNothingAndRunsNoList)
{
    // An unknown stream makes the action finish at once. Neither wait="1" nor the list nor the
    // child element has any effect, and the calling list goes straight on to "after".
    EXPECT_TRUE(run(R"(<play_stream stream="nothing" action_list="done" wait="1"><test_mark tag="child"/></play_stream>)"
                    R"(<test_mark tag="after"/>)"));
    EXPECT_EQ(test::takeMarks(), Marks{"after"});
    EXPECT_TRUE(plays.empty());
}

// Without "track" the stream plays on its own track ("####" to the player);
// "track" names another, and an empty one plays it outside any track.
TEST_F(PlayStreamTest, TheTrackAndTheFadeArePassedOn)
{
    // The attribute is in seconds and the track stores milliseconds: "0.25" becomes 250, and
    // leaving it out gives 500. A root in the track name is evaluated against the hall, so
    // "(layer)_tune" becomes "hall_tune".
    const struct {
        const char* attributes;
        const char* track;
        std::uint32_t fadeMs;
    } cases[] = {
        {"", "music", 500},
        {R"(fade_time="2")", "music", 2000},
        {R"(fade_time="0.25")", "music", 250},
        {R"x(track="(layer)_tune" fade_time="1.5")x", "hall_tune", 1500},
        {R"(track="")", "", 0},
    };
    for (const auto& c : cases) {
        // Each row starts from fresh audio, an empty track map and a new stream, so a play count
        // of 1 and the recorded fade can only come from this row.
        shutdownAudio();
        initAudio();
        trackMap().clear();
        theme = test::registerRecordingStream("theme", &plays, "music");
        EXPECT_TRUE(run(std::string(R"(<play_stream stream="theme" )") + c.attributes + "/>")) << c.attributes;
        EXPECT_EQ(theme->playCount, 1) << c.attributes;
        EXPECT_EQ(theme->trackTag, c.track) << c.attributes;
        // A stream outside any track leaves no entry in the map, so there is no fade to compare
        // and the 0 in that row is not used.
        if (*c.track)
            EXPECT_EQ(trackMap()[c.track].durationMs, c.fadeMs) << c.attributes;
        else
            EXPECT_TRUE(trackMap().empty()) << c.attributes;
    }
}

TEST_F(PlayStreamTest, WithoutWaitTheListGoesOnAndTheActionListRunsWhenTheStreamEnds)
{
    // Without "wait" the calling list counts as ended, yet the action goes on watching the stream
    // by itself.
    EXPECT_TRUE(run(R"(<play_stream stream="theme" action_list="done"/><test_mark tag="after"/>)"))
        << "the calling list ends while the action watches the stream";
    EXPECT_EQ(test::takeMarks(), Marks{"after"});
    test::tickScene();
    EXPECT_TRUE(test::takeMarks().empty()) << "the stream plays on";
    // Ending the stream runs nothing directly; the action notices it in the next tick and then
    // starts "done".
    theme->end();
    test::tickScene();
    EXPECT_EQ(test::takeMarks(), Marks{"done"});
}

TEST_F(PlayStreamTest, WithWaitAndNoListTheCallingListWaitsForTheEnd)
{
    // The wait holds the calling list at this action, so run() returns false and "after" appears
    // only once the stream has ended.
    EXPECT_FALSE(run(R"(<play_stream stream="theme" wait="1"/><test_mark tag="after"/>)"));
    test::tickScene();
    EXPECT_TRUE(test::takeMarks().empty());
    theme->end();
    test::tickScene();
    EXPECT_EQ(test::takeMarks(), Marks{"after"});
}

// The children run only when "action_list" is empty or finds nothing.
TEST_F(PlayStreamTest, TheActionListWinsOverTheChildren)
{
    const struct {
        const char* reference;
        const char* runs;
    } cases[] = {
        {R"(action_list="done")", "done"},
        {R"(action_list="missing")", "child"},
        {"", "child"},
    };
    for (const auto& c : cases) {
        // A reference to a missing list is treated like no reference, so the child runs in its
        // place. Each row lets the stream end and takes the marks, which leaves the log empty for
        // the next.
        run(std::string(R"(<play_stream stream="theme" wait="1" )") + c.reference +
            R"(><test_mark tag="child"/></play_stream>)");
        theme->end();
        test::tickScene();
        EXPECT_EQ(test::takeMarks(), Marks{c.runs}) << c.reference;
    }
}

TEST_F(PlayStreamTest, ACancelledRunForgetsItsStreamAndRunsNoList)
{
    EXPECT_FALSE(run(R"(<play_stream stream="theme" action_list="done" wait="1"/><test_mark tag="after"/>)"));
    // The layer transition event cancels the running action. The stream ends afterwards, but
    // nobody watches it any more, so neither "done" nor the waiting "after" runs. The second tick
    // gives a late reaction the chance to show.
    fireEvent<EventLayerTransitionArgListType>();
    theme->end();
    test::tickScene();
    test::tickScene();
    EXPECT_TRUE(test::takeMarks().empty());
}

// Tracks heard in the headless host's capture: tones stand in for decoded
// music, and the clock moves in 16 ms frames.
class TrackSound : public PlayStreamTest {
protected:
    // Drops the sound captured so far, so that it cannot mix with what this test measures.
    TrackSound() { compat::clearAudioCapture(); }

    // Moves the clocks on and steps the tracks.
    static void frame(DWORD milliseconds = 16)
    {
        // The order matters: the virtual time moves first, the scene's clocks then read it, and
        // the tracks compute their fades from those clocks.
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        updateAudio();
    }
    // Advances frames until the clock has moved the milliseconds on from
    // the start.
    static void until(std::uint32_t start, std::uint32_t elapsed)
    {
        // Takes whole 16 ms frames while they fit, then one shorter frame for the rest: 500 ms is
        // 31 frames, 496 ms, and a last one of 4 ms. The fade is thus measured exactly at the
        // asked time.
        while (Clock::get("")->now() - start + 16 <= elapsed)
            frame();
        if (Clock::get("")->now() - start < elapsed)
            frame(elapsed - (Clock::get("")->now() - start));
    }
    // The amplitudes of the two tones over the next 50 ms (whole periods of
    // both), with the volumes where the last step left them.
    static std::pair<double, double> tones()
    {
        // In 50 ms the 440 Hz tone makes 22 periods and the 660 Hz tone 33, so neither disturbs
        // the other's measurement. Only the virtual time moves, since updateAudio() would change
        // the volumes midway.
        std::size_t from = test::capturedFrames();
        compat::advanceVirtualTime(50);
        std::size_t to = test::capturedFrames();
        return {test::toneAmplitude(test::capturedLeft(from, to), 440.0),
                test::toneAmplitude(test::capturedLeft(from, to), 660.0)};
    }
};

TEST_F(TrackSound, TheNextStreamOnATrackCrossfadesFromThePlayingOne)
{
    ASSERT_TRUE(audioReady);
    test::ToneStream* a = test::registerToneStream("a", 440, "music");
    test::ToneStream* b = test::registerToneStream("b", 660, "music");
    // A fade of 0 brings the tone to full volume at once, which gives the reference level for the
    // ratios below.
    run(R"(<play_stream stream="a" fade_time="0"/>)");
    ASSERT_TRUE(a->sounding());
    double fullA = tones().first;
    ASSERT_GT(fullA, 0.1);

    // tones() has moved the virtual time without updating the clocks, so they are brought up to
    // date before the start is read.
    frame();
    std::uint32_t start = Clock::get("")->now();
    run(R"(<play_stream stream="b" fade_time="1"/>)");
    EXPECT_TRUE(trackMap()["music"].outgoing == a);
    // Half of the one-second fade has passed, so the outgoing stream stands at 0.5.
    until(start, 500);
    EXPECT_FLOAT_EQ(a->fade, 0.5f);
    std::pair<double, double> half = tones();

    until(start, 1000);
    // When the fade is over the outgoing stream is stopped and fully released: no plays left, no
    // track name, and the track's outgoing slot is free again.
    EXPECT_FALSE(a->sounding());
    EXPECT_EQ(a->playCount, 0);
    EXPECT_EQ(a->trackTag, "");
    EXPECT_TRUE(trackMap()["music"].current == b);
    EXPECT_TRUE(trackMap()["music"].outgoing.isEmpty());
    std::pair<double, double> after = tones();
    EXPECT_LT(after.first, fullA * 0.001);
    // Each tone is compared with its own full level, a before the fade and b after it. At the
    // halfway point both must be at half, so the crossfade is linear on both sides.
    EXPECT_NEAR(half.first / fullA, 0.5, 0.005);
    EXPECT_NEAR(half.second / after.second, 0.5, 0.005);
    EXPECT_NEAR(after.second / fullA, 1.0, 0.01) << "the tones are made alike";
}

// With no stream named, "play_stream" fades the "loop" track out.
TEST_F(TrackSound, NoStreamFadesTheLoopTrackOut)
{
    // This local stream hides the fixture's member of the same name and plays on "loop" instead of
    // "music".
    test::ToneStream* theme = test::registerToneStream("theme", 440, "loop");
    theme->loop = true;
    run(R"(<play_stream stream="theme" fade_time="0"/>)");
    ASSERT_TRUE(theme->sounding());
    std::uint32_t start = Clock::get("")->now();
    run("<play_stream/>");
    // The track gives up its current stream immediately; the stream moves to the outgoing slot and
    // goes on sounding until the fade ends.
    EXPECT_TRUE(trackMap()["loop"].current.isEmpty());
    EXPECT_TRUE(trackMap()["loop"].outgoing == theme);
    // No fade time is given, so the default of 500 ms applies and half of it is reached at 250.
    until(start, 250);
    EXPECT_FLOAT_EQ(theme->fade, 0.5f);
    until(start, 500);
    EXPECT_FALSE(theme->sounding());
    EXPECT_LT(tones().first, 0.001);
}

} // namespace
} // namespace kesto
