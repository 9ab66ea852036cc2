// Waves played by resource name at the volume of their group.

#include "platform/audio/audio.h"
#include "platform/audio/wave.h"
#include "tests/support/recording_wave.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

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
    waveMap()["silent"] = RegisteredWave{3, SharedPtr<Wave>(new Wave)};
    shutdownAudio();
    EXPECT_TRUE(waveMap().empty());
}

} // namespace
} // namespace kesto
