// Waves played by resource name at the volume of their group.

#include "core/random_stream.h"
#include "platform/audio/audio.h"
#include "platform/audio/volume_group.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_set.h"
#include "tests/support/recording_wave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// The number given at registration is the key of the wave's group: "bell" finds group 4 at 0.25,
// while "drum" names group 8, which is not set up here. Names are matched by case, so "Bell" is
// unknown and leaves no record.
TEST(Waves, ANamedWavePlaysAtItsGroupsVolumeAndAnUnknownNameNothing)
{
    std::vector<test::RecordingWave::Play> plays;
    volumeGroups()[4] = VolumeGroup{"effects", 4, 0.25f};
    test::registerRecordingWave("bell", &plays, 4);
    test::registerRecordingWave("drum", &plays, 8);

    playWave("bell");
    playWave("drum");
    playWave("Bell");
    playWave("");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].wave, "bell");
    EXPECT_FLOAT_EQ(plays[0].groupVolume, 0.25f);
    EXPECT_EQ(plays[1].wave, "drum");
    EXPECT_FLOAT_EQ(plays[1].groupVolume, 1.0f) << "a group that does not exist is at full volume";
}

TEST(Waves, AWaveWithoutSoundDataDoesNotPlayAndShutdownForgetsEveryWave)
{
    Wave silent;
    EXPECT_FALSE(silent.play(1.0f));
    // The registered wave has no sound data either, so shutdown must cope with such an entry while
    // it empties the map.
    waveMap()["silent"] = RegisteredWave{3, SharedPtr<Wave>(new Wave)};
    shutdownAudio();
    EXPECT_TRUE(waveMap().empty());
}

// A weight below the random stream's resolution can never be drawn: the
// set stops drawing after a bounded number of draws and plays its previous
// pick again rather than looping for good.
TEST(WaveSets, ASetThatCannotLeaveItsPreviousPickStopsDrawing)
{
    // A fixed seed gives the same draws on every run.
    RandomStream::get("")->reseed(7);
    // The first weights add up to 4294967295, the largest 32-bit value, of which "a" holds a
    // single unit. Weights of zero leave nothing to draw from, and two entries of one name can
    // never give a different wave.
    const struct {
        const char* name;
        std::vector<WaveSet::Entry> entries;
        const char* pick;
    } cases[] = {
        {"below resolution", {{1, "a"}, {4294967294u, "b"}}, "b"},
        {"no weight", {{0, "a"}, {0, "b"}}, "b"},
        {"one wave twice", {{1, "a"}, {1, "a"}}, "a"},
        {"one entry", {{5, "a"}}, "a"},
    };
    for (const auto& c : cases) {
        WaveSet set;
        for (const WaveSet::Entry& entry : c.entries)
            set.add(entry.weight, entry.waveName);
        EXPECT_EQ(set.pickDifferent(), c.pick) << c.name;
        EXPECT_EQ(set.lastPick, c.pick) << c.name;
    }
    EXPECT_EQ(WaveSet().pickDifferent(), "") << "a set of no entries picks no wave";
}

TEST(VolumeGroups, EachNewNameTakesTheLowestFreeBitOnce)
{
    volumeGroups().clear();
    // Bit 1 is taken by hand, so the first new name must get 2.
    volumeGroups()[1] = VolumeGroup{"wave", 1, 1.0f};
    int music = ensureVolumeGroup("music");
    EXPECT_EQ(music, 2);
    volumeGroups()[music].volume = 0.5f;
    EXPECT_EQ(ensureVolumeGroup("music"), music);
    EXPECT_EQ(volumeGroups()[music].volume, 0.5f) << "a second call changes nothing";
    // Bits 1 and 2 are in use, so these 29 names take 4 up to 1 << 30, the last positive bit of an
    // int.
    for (int index = 2; index < 31; ++index)
        EXPECT_EQ(ensureVolumeGroup("g" + std::to_string(index)), 1 << index);
    EXPECT_EQ(ensureVolumeGroup("one too many"), 0) << "no sign bit is handed out";
    // The groups are shared by all tests, so none may be left behind.
    volumeGroups().clear();
}

} // namespace
} // namespace kesto
