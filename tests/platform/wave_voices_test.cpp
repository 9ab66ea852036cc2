// WAV effects on the sound device: the file layouts turned away, voices made
// and duplicated for overlapping plays and reaped as they end, lost buffers,
// and the levels the headless capture measures.

#include "platform/audio/audio.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_data.h"
#include "platform/compat/testing.h"
#include "tests/support/sound_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::PcmFormat;

// One channel, 48000 frames a second, 16 bits a sample.
constexpr PcmFormat kMono{1, 48000, 16};

// 10 ms of a 1 kHz tone: whole periods, so a looping wave sounds unbroken.
std::string toneWave()
{
    // 480 frames at 48000 a second last 10 ms and hold ten periods of 48 frames.
    return test::wavFile(kMono, test::toneBytes(kMono, 1000.0, 480, 16000.0));
}

class WaveVoices : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so no voices or files carry over through
    // it.
    test::SoundFixture sound;
};

// Each file is loaded through the file layer, and every outcome must end the load in its first
// step. The reason is kept for rejection(), and only a file without one has sound.
TEST_F(WaveVoices, FilesOutsideTheOneLayoutAreTurnedAwayAndTheLoadEnds)
{
    std::string samples = test::toneBytes(kMono, 1000.0, 48, 8000.0);
    std::string good = test::wavFile(kMono, samples);
    std::string overstated = good;
    // The 48 samples fill 96 bytes; 0xFF in the lowest byte of the little-endian size claims 255.
    overstated[40] = static_cast<char>(0xFF); // the data size runs past the file
    std::string shortFormat = good;
    // Byte 16 starts the size of the format block, and 14 is less than the 16 bytes a PCM format
    // takes.
    shortFormat[16] = 14;
    const struct {
        const char* name;
        std::string file;
        WaveRejection rejection;
    } cases[] = {
        {"plain", good, WaveRejection::None},
        {"list chunk before data", test::wavFile(kMono, samples, std::string("LIST\4\0\0\0INFO", 12)),
         WaveRejection::NoDataChunk},
        {"fact chunk before data", test::wavFile(kMono, samples, std::string("fact\4\0\0\0\0\0\0\0", 12)),
         WaveRejection::NoDataChunk},
        {"data size past the end", overstated, WaveRejection::Truncated},
        {"short format block", shortFormat, WaveRejection::FormatTooShort},
        {"not RIFF", "RIFX" + good.substr(4), WaveRejection::NotRiffWave},
        {"no format chunk", good.substr(0, 12) + "junk" + good.substr(16), WaveRejection::NoFormatChunk},
        {"cut in the header", good.substr(0, 30), WaveRejection::Truncated},
        {"ten bytes", good.substr(0, 10), WaveRejection::Truncated},
    };
    for (const auto& c : cases) {
        Wave* wave = sound.loadWave("w", c.file, false);
        ASSERT_TRUE(wave->data) << c.name;
        EXPECT_FALSE(wave->data->loadStep()) << c.name;
        EXPECT_EQ(wave->data->rejection(), c.rejection) << c.name;
        EXPECT_EQ(wave->data->hasSound(), c.rejection == WaveRejection::None) << c.name;
    }

    // A read that fails ends the load as well.
    sound.folder.write("kesto_win/waves/broken.wav", good);
    // With deferred reads the load may need several polls before the failure shows, unlike the one
    // step of the cases above.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    compat::failNextFileIo(1, true);
    std::unique_ptr<WaveData> broken(WaveData::request("broken"));
    ASSERT_TRUE(broken);
    // The bound of 100 makes a load that never ends fail the test instead of hanging it.
    int polls = 0;
    while (broken->loadStep() && polls < 100)
        ++polls;
    EXPECT_LT(polls, 100);
    EXPECT_EQ(broken->rejection(), WaveRejection::ReadFailed);
    EXPECT_FALSE(broken->hasSound());
    // A file that does not exist gives no object at all, while a failed read gives one that holds
    // its rejection.
    EXPECT_EQ(WaveData::request("missing"), nullptr);
}

// The wave loops and is started once; all later levels come from that one voice and are compared
// with its level at full volume.
TEST_F(WaveVoices, LevelsFollowTheWaveVolumeAndMuteSilencesAll)
{
    initAudio();
    ASSERT_TRUE(audioReady);
    sound.loadWave("tone", toneWave(), true);
    playWave("tone");
    double full = sound.levelOver(100);
    ASSERT_GT(full, 10000.0);

    setWaveVolume("tone", 0.5f);
    EXPECT_NEAR(sound.levelOver(100) / full, 0.5, 0.0025);
    setWaveVolume("tone", 0.1f);
    // DirectSound counts volume in hundredths of a decibel, 2000 * log10(volume). For 0.1f, a
    // little above 0.1, that is just over -2000, and cutting the fraction leaves -1999, a factor
    // of about 0.1001.
    EXPECT_NEAR(sound.levelOver(100) / full, std::pow(10.0, -1999.0 / 2000.0), 0.0005);
    setMuted(true);
    EXPECT_EQ(sound.levelOver(100), 0.0);
    setMuted(false);
    // Sound returns without a new play, so muting must leave the looping voice running.
    EXPECT_GT(sound.levelOver(100), 0.0);
}

// Each play one frame after the other: the first makes a voice, the others
// duplicate it; they start one frame apart and end one by one.
TEST_F(WaveVoices, OverlappingPlaysDuplicateTheVoiceAndAreReapedOneByOne)
{
    initAudio();
    // A constant level, 5.5 frames long: each onset adds one step.
    constexpr int kLevel = 1000;
    std::string samples;
    // Each sample is written low byte first: 1000 is 0x03E8, stored as E8 03.
    for (std::size_t frame = 0; frame < test::SoundFixture::kFrameSamples * 11 / 2; ++frame)
        samples += std::string{static_cast<char>(kLevel & 0xFF), static_cast<char>(kLevel >> 8)};
    Wave* wave = sound.loadWave("blip", test::wavFile(kMono, samples), false);

    std::vector<std::size_t> counts;
    // A play comes before each of the first five frames, and the voices are counted after each
    // frame.
    for (int frame = 0; frame < 10; ++frame) {
        if (frame < 5) {
            ASSERT_TRUE(wave->play(1.0f));
        }
        sound.frame();
        counts.push_back(wave->data->voices().size());
    }
    // The first voice starts with frame 0 and ends at 5.5, so it is gone after the sixth frame,
    // when the count falls to 4. The fifth starts with frame 4, ends at 9.5 and is gone after the
    // tenth.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0}));
    const std::vector<std::int16_t>& capture = compat::audioCapture();
    for (std::size_t onset = 0; onset < 5; ++onset) {
        // The capture holds two values for each sample, so 2 * at is the first sample of a frame
        // and 2 * at - 2 the one before it. At onset 2 the level steps from 2000 to 3000, which
        // places each start on its exact sample.
        std::size_t at = onset * test::SoundFixture::kFrameSamples;
        auto level = static_cast<int>(onset) * kLevel;
        EXPECT_EQ(capture[2 * at], level + kLevel) << onset;
        if (at > 0) {
            EXPECT_EQ(capture[2 * at - 2], level) << onset;
        }
    }
}

TEST_F(WaveVoices, ADuplicateTakesItsOriginalsVolumeOneStepUpExceptAtFull)
{
    initAudio();
    Wave* wave = sound.loadWave("tone", toneWave(), false);
    for (LONG original : {-600L, 0L}) {
        // Without voices left over, the next play makes a new original instead of duplicating one
        // from the round before.
        wave->data->stopAllVoices();
        ASSERT_TRUE(wave->play(1.0f));
        wave->data->voices().front()->SetVolume(original);
        // The 0.5 given here would be -602, yet -599 is expected after -600: the duplicate goes by
        // its original, not by this play. Zero is the loudest volume there is, so it cannot go one
        // step up.
        ASSERT_TRUE(wave->play(0.5f));
        // One is no valid volume, so a GetVolume that wrote nothing would show.
        LONG duplicate = 1;
        wave->data->voices().back()->GetVolume(&duplicate);
        EXPECT_EQ(duplicate, original == 0 ? 0 : original + 1);
    }

    // Setting the wave's volume reaches every voice.
    wave->setVolume(0.5f);
    for (IDirectSoundBuffer8* voice : wave->data->voices()) {
        LONG volume = 0;
        voice->GetVolume(&volume);
        // 2000 * log10(0.5) is -602.06, cut to -602.
        EXPECT_EQ(volume, -602);
    }
}

TEST_F(WaveVoices, LostVoicesAreRestoredAndRefilledAndAFailedRestoreTriesAgain)
{
    initAudio();
    Wave* wave = sound.loadWave("tone", toneWave(), true);
    ASSERT_TRUE(wave->play(1.0f));
    double full = sound.levelOver(20);

    // A restored DirectSound buffer has its memory back but not its contents, so the samples must
    // be written again before the tone can be heard at its old level.
    compat::failNext(compat::Fault::SoundBufferLost);
    sound.frame();
    ASSERT_EQ(wave->data->voices().size(), 1u);
    EXPECT_NEAR(sound.levelOver(20), full, full * 0.01) << "restored and refilled at once";

    // Both faults strike in the same frame. The voice must stay in the list, as the next frame can
    // only retry a voice that is still there.
    compat::failNext(compat::Fault::SoundBufferLost);
    compat::failNext(compat::Fault::Restore);
    sound.frame();
    ASSERT_EQ(wave->data->voices().size(), 1u) << "kept for another try";
    EXPECT_EQ(sound.levelOver(20), 0.0) << "still lost";
    sound.frame();
    EXPECT_EQ(wave->data->voices().size(), 1u);
    EXPECT_NEAR(sound.levelOver(20), full, full * 0.01);
}

// When the device cannot be created, initAudio leaves audioReady false, and playing, setting the
// volume, stopping and running a frame must all still work on a wave whose data is loaded.
TEST_F(WaveVoices, WithoutADeviceEveryPlayIsSilent)
{
    compat::failNext(compat::Fault::DirectSoundCreate8);
    initAudio();
    EXPECT_FALSE(audioReady);
    Wave* wave = sound.loadWave("tone", toneWave(), true);
    EXPECT_FALSE(wave->play(1.0f));
    playWave("tone");
    setWaveVolume("tone", 0.5f);
    stopWave("tone");
    sound.frame();
    EXPECT_EQ(compat::audioCapture().size(), 0u) << "no output was opened";
    EXPECT_TRUE(wave->data->voices().empty());
}

// A looping wave keeps one voice and counts its plays. stop() takes one off the count and returns
// true while plays remain; the last one returns false and removes the voice.
TEST_F(WaveVoices, ALoopingWaveFallsSilentAfterAsManyStopsAsPlays)
{
    initAudio();
    Wave* wave = sound.loadWave("tone", toneWave(), true);
    ASSERT_TRUE(wave->play(1.0f));
    ASSERT_TRUE(wave->play(1.0f));
    EXPECT_EQ(wave->data->voices().size(), 1u) << "a second play only counts";
    EXPECT_TRUE(wave->stop(false));
    EXPECT_GT(sound.levelOver(20), 0.0);
    EXPECT_FALSE(wave->stop(false));
    EXPECT_TRUE(wave->data->voices().empty());
    EXPECT_EQ(sound.levelOver(20), 0.0);
}

} // namespace
} // namespace kesto
