// Music streams played by resource name on crossfading tracks.

#include "core/clock.h"
#include "platform/audio/audio.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_crossfade.h"
#include "platform/compat/testing.h"
#include "tests/support/recording_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

using test::RecordingStream;

// Fades are measured on virtual time, so a test can expect exact fractions of a fade. The recorded
// streams are registered with a pointer to plays; the destructor's body shuts the audio down while
// that member still exists, since members are destroyed only after the body has run.
class StreamTest : public ::testing::Test {
protected:
    StreamTest()
    {
        compat::useVirtualTime(1000);
        updateGlobalTime();
        // Set up here so that a stream put in group 2 has a volume other than 1 to pass on; the
        // value must survive initAudio.
        volumeGroups()[2] = VolumeGroup{"music", 2, 0.5f};
        initAudio();
    }
    ~StreamTest() override { shutdownAudio(); }

    // Moves the clocks on and steps the tracks.
    static void pass(DWORD milliseconds)
    {
        // The order matters: the global time has to take up the advanced virtual time before the
        // tracks are stepped, or the step would work with the old time.
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        updateAudio();
    }

    std::vector<RecordingStream::Play> plays;
    Clock* clock = Clock::get("");
};

// Names must match whole and in case: neither "Theme" nor the prefix "them" finds "theme". A
// failed lookup also leaves no track behind in the map.
TEST_F(StreamTest, AnUnknownNameStartsNothing)
{
    test::registerRecordingStream("theme", &plays, "loop");
    for (const char* name : {"Theme", "them", "nothing"})
        EXPECT_TRUE(playStreamOnTrack(name, clock, "####", 500).isEmpty()) << name;
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(trackMap().empty());
}

// "####" is the stream's own track; an empty track plays it outside any.
TEST_F(StreamTest, TheDefaultTrackIsTheStreamsOwnAndAnEmptyTrackIsNone)
{
    RecordingStream* theme = test::registerRecordingStream("theme", &plays, "music");
    theme->group = 2;
    SharedPtr<Stream> played = playStreamOnTrack("theme", clock, "####", 500);
    EXPECT_TRUE(played == theme);
    EXPECT_EQ(theme->trackTag, "music");
    EXPECT_TRUE(trackMap()["music"].current == theme);
    ASSERT_EQ(plays.size(), 1u);
    // The volume handed to play is that of group 2, set in the fixture, not the stream's own fade.
    EXPECT_FLOAT_EQ(plays[0].groupVolume, 0.5f);
    EXPECT_EQ(plays[0].clock, clock);
    EXPECT_FLOAT_EQ(theme->fade, 0.0f) << "it fades in";

    RecordingStream* jingle = test::registerRecordingStream("jingle", &plays, "music");
    // Starts from a value other than 1, so the check below shows that playing outside a track
    // resets the fade, even with a fade time of 500 given.
    jingle->fade = 0.25f;
    EXPECT_TRUE(playStreamOnTrack("jingle", clock, "", 500) == jingle);
    EXPECT_EQ(jingle->trackTag, "");
    EXPECT_FLOAT_EQ(jingle->fade, 1.0f);
    EXPECT_EQ(jingle->playCount, 1);
    EXPECT_TRUE(trackMap()["music"].current == theme) << "the track plays on";
}

TEST_F(StreamTest, ANewStreamOnATrackFadesInWhileTheOldOneFadesOutAndStops)
{
    RecordingStream* first = test::registerRecordingStream("first", &plays, "loop");
    RecordingStream* second = test::registerRecordingStream("second", &plays, "loop");
    playStreamOnTrack("first", clock, "####", 400);
    // The whole 400 ms fade passes, so the first stream is at full volume before the second one
    // takes over.
    pass(400);
    EXPECT_FLOAT_EQ(first->fade, 1.0f);

    playStreamOnTrack("second", clock, "####", 400);
    pass(100);
    // 100 of 400 ms gives 0.25 for the incoming stream and 1 - 0.25 = 0.75 for the outgoing one.
    EXPECT_FLOAT_EQ(second->fade, 0.25f);
    EXPECT_FLOAT_EQ(first->fade, 0.75f);
    ASSERT_FALSE(second->appliedVolumes.empty());
    EXPECT_FLOAT_EQ(second->appliedVolumes.back(), 0.25f) << "the sounds are given their faded volumes";
    ASSERT_FALSE(first->appliedVolumes.empty());
    EXPECT_FLOAT_EQ(first->appliedVolumes.back(), 0.75f);
    EXPECT_EQ(first->playCount, 1);
    // 100 + 300 ms completes the 400 ms fade; only now is the outgoing stream stopped and released
    // from its track.
    pass(300);
    EXPECT_FLOAT_EQ(second->fade, 1.0f);
    EXPECT_FLOAT_EQ(second->appliedVolumes.back(), 1.0f);
    EXPECT_EQ(first->playCount, 0) << "the old stream stops at the end of the fade";
    EXPECT_EQ(first->trackTag, "");
    EXPECT_TRUE(trackMap()["loop"].outgoing.isEmpty());

    // Starting the current stream again restarts it only once it has ended.
    playStreamOnTrack("second", clock, "####", 400);
    // Still the two plays from before: asking for the stream that is already current and sounding
    // adds none. After end() the same call records a third.
    EXPECT_EQ(plays.size(), 2u);
    second->end();
    playStreamOnTrack("second", clock, "####", 400);
    EXPECT_EQ(plays.size(), 3u);
}

// Without a name, "####" is the "loop" track, which fades out.
TEST_F(StreamTest, NoStreamNameFadesTheLoopTrackOut)
{
    RecordingStream* theme = test::registerRecordingStream("theme", &plays, "loop");
    // With no fade time the theme is at full volume at once, so the fade-out below starts from 1
    // and stands at 0.5 after 100 of its 200 ms.
    playStreamOnTrack("theme", clock, "####", 0);
    EXPECT_TRUE(playStreamOnTrack("", clock, "####", 200).isEmpty());
    pass(100);
    EXPECT_FLOAT_EQ(theme->fade, 0.5f);
    pass(100);
    EXPECT_EQ(theme->playCount, 0);
    EXPECT_TRUE(trackMap()["loop"].current.isEmpty());
}

// A fade of no time is over at once: no tick is needed to silence the old
// stream and bring in the new one at full volume.
TEST_F(StreamTest, AFadeOfNoTimeSwitchesAtOnce)
{
    // Neither call is followed by pass(), so the values checked come from playStreamOnTrack alone.
    RecordingStream* first = test::registerRecordingStream("first", &plays, "loop");
    RecordingStream* second = test::registerRecordingStream("second", &plays, "loop");
    playStreamOnTrack("first", clock, "####", 0);
    EXPECT_FLOAT_EQ(first->fade, 1.0f);
    playStreamOnTrack("second", clock, "####", 0);
    EXPECT_FLOAT_EQ(second->fade, 1.0f);
    EXPECT_EQ(first->playCount, 0);
    EXPECT_TRUE(trackMap()["loop"].outgoing.isEmpty());
}

TEST_F(StreamTest, ShutdownStopsTheTracksAndForgetsEveryStream)
{
    test::registerRecordingStream("theme", &plays, "loop");
    // Holding a reference keeps the stream alive after the shutdown has dropped it from the map,
    // so its play count and track can still be read.
    SharedPtr<Stream> theme = streamMap()["theme"].stream;
    playStreamOnTrack("theme", clock, "####", 500);
    EXPECT_TRUE(streamExists("theme"));
    // The fixture's destructor calls this again, so a second shutdown has to be harmless.
    shutdownAudio();
    EXPECT_FALSE(streamExists("theme"));
    EXPECT_EQ(theme->playCount, 0);
    EXPECT_EQ(theme->trackTag, "");
    EXPECT_TRUE(trackMap()["loop"].current.isEmpty());
}

// Uses the plain Stream without the fixture. A start that fails must not be counted, while
// stop(false) takes one play off the count (3 to 2) and stop(true) clears it whatever is left.
TEST(Streams, AStreamWithoutItsDecoderDoesNotStart)
{
    Stream silent;
    silent.play(1.0f, Clock::get(""));
    EXPECT_EQ(silent.playCount, 0);
    silent.playCount = 3;
    silent.stop(false);
    EXPECT_EQ(silent.playCount, 2);
    silent.stop(true);
    EXPECT_EQ(silent.playCount, 0);
}

} // namespace
} // namespace kesto
