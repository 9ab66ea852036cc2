// The demo's music as the build packed it: the title loop streams from the
// archive through its decoder and voice on the headless host, round its loop
// ends without a gap.

#include "core/clock.h"
#include "core/file_loader.h"
#include "platform/audio/audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream.h"
#include "platform/compat/testing.h"
#include "tests/demo/demo_folder.h"
#include "tests/support/music_streams.h"
#include "tests/support/wave_files.h"
#include "tools/demo-art/sound_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kesto {
namespace {

constexpr int kFrameMilliseconds = 16;

TEST(DemoMusic, TheTitleLoopStreamsFromTheArchiveRoundTwoLoopEndsWithoutAGap)
{
    test::DemoFolder folder;
    folder.enter();
    compat::useVirtualTime(1000);
    compat::clearAudioCapture();
    FileLoader::mountArchives();
    initAudio();
    ASSERT_TRUE(audioReady);

    Stream* title = test::openMusicStream("title", true);
    ASSERT_NE(title, nullptr) << "the generator packs kesto_win/streams/title.ogg";
    ASSERT_EQ(title->decoder->voices.size(), 1u);
    EXPECT_EQ(title->decoder->voices[0].format.nSamplesPerSec, 44100u);
    title->play(1.0f, Clock::get(""));
    std::size_t from = test::capturedFrames();
    art::SineStream loop = art::titleLoop();
    double loopSeconds = static_cast<double>(loop.frames) / static_cast<double>(loop.rate);
    // Two loop ends and a little more after the start.
    int frames = static_cast<int>(std::ceil((2.2 * loopSeconds + 0.2) * 1000.0 / kFrameMilliseconds));
    for (int frame = 0; frame < frames; ++frame) {
        compat::advanceVirtualTime(kFrameMilliseconds);
        updateAudio();
    }

    std::vector<std::int16_t> left = test::capturedLeft(from, test::capturedFrames());
    std::size_t start = test::firstLoud(left, 300);
    ASSERT_LT(start, 48u * 200);
    std::vector<std::int16_t> played(left.begin() + static_cast<std::ptrdiff_t>(start), left.end());
    ASSERT_GE(played.size(), static_cast<std::size_t>(2.05 * loopSeconds * 48000.0));
    // The chord's largest step at the 48000 Hz output, and the codec's part.
    double chordStep = 0.0;
    for (const art::Partial& partial : loop.partials)
        chordStep += partial.amplitude * 32767.0 * 2.0 * std::numbers::pi * partial.frequency / 48000.0;
    EXPECT_LE(test::largestStep(played), static_cast<int>(chordStep) + 300);
    EXPECT_LE(test::longestQuietRun(played, 300), 96u) << "no gap of 2 ms";
    for (const art::Partial& partial : loop.partials)
        EXPECT_NEAR(test::toneAmplitude(played, partial.frequency), partial.amplitude, 0.1)
            << partial.frequency;
    EXPECT_EQ(title->playCount, 1);

    shutdownAudio();
    FileLoader::unmountAll();
}

} // namespace
} // namespace kesto
