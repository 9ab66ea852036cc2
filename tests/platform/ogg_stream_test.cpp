// Music streams decoded from Ogg Vorbis files into looping voices on the
// headless host: prebuffering, seamless loops, the end of a one-shot stream,
// pausing with the stream's clock, the part of a buffer the device may still
// read, and files with two logical streams or broken headers.

#include "core/clock.h"
#include "platform/audio/audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_update.h"
#include "platform/audio/stream_voice.h"
#include "platform/compat/testing.h"
#include "tests/support/music_streams.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/wave_files.h"
#include "tools/demo-art/ogg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kesto {
namespace {

using art::Partial;
using art::SineStream;

// At half scale the tone peaks near 16383 in 16-bit samples. The level checks below ask for only
// 0.3 of that, about 4915, so they prove that the tone sounds without pinning its exact level.
constexpr double kAmplitude = 0.5;
// A 400 Hz sine of half scale at 48000 Hz: 120 samples a period, so 0.5 s
// holds 200 whole periods.
const SineStream kLoopTone{1, 48000, 24000, {Partial{400.0, kAmplitude}}};
// The sine's largest step from one sample to the next, and what the codec
// may add to it (the encoder's error is largest at the file's two ends; one
// sample lost at the seam would add about the step again).
const int kSineStep = static_cast<int>(kAmplitude * 32767.0 * 2.0 * std::numbers::pi * 400.0 / 48000.0) + 1;
// The sine's steepest step is 16383.5 × 2π × 400 / 48000, about 857.8, which truncates and rounds
// up to 858. With this tolerance the limit is 1158, while a sample lost at a seam would give about
// 1716 and fail.
constexpr int kCodecTolerance = 300;
// A level under 2 % of the tone's peak. Near a zero crossing the sine moves by about 858 a sample,
// so a sounding tone stays within ±300 for about one sample and its quiet runs fall far short of
// kGapLimit.
constexpr int kQuiet = 300;
// 2 ms of output.
constexpr std::size_t kGapLimit = 96;

// Members are initialised before the constructor's body, so the sound fixture stands and the clock
// is fetched by the time initAudio runs.
class OggStreamTest : public ::testing::Test {
protected:
    OggStreamTest() { initAudio(); }
    // The latency option is global and one test raises it. Resetting it here also covers a test
    // that an ASSERT ended early.
    ~OggStreamTest() override { compat::options().audioLatencyFrames = 0; }

    // Encodes the sines into one Ogg file, writes it under the name the engine will look up, and
    // opens it by that name. The empty-file check is an EXPECT because ASSERT macros need a
    // function returning void; callers test the returned pointer for null.
    Stream* open(const std::string& name, const std::vector<SineStream>& streams, bool loop)
    {
        std::string file = art::oggSineFile(streams);
        EXPECT_FALSE(file.empty());
        sound.folder.write("kesto_win/streams/" + name + ".ogg", file);
        return test::openMusicStream(name, loop);
    }

    // Frames until the stream has started playing; false when it does not.
    bool startPlaying(Stream& stream)
    {
        // The bound of 20 frames turns a stream that never leaves prebuffering into a false result
        // instead of an endless loop.
        for (int frame = 0; frame < 20 && stream.decoder->prebuffering; ++frame)
            sound.frame();
        return !stream.decoder->prebuffering;
    }

    // A voice without a device buffer reads as status 0, so "not playing" also holds before the
    // buffer exists and after it is released.
    static DWORD statusOf(const StreamVoice& voice)
    {
        DWORD status = 0;
        if (voice.buffer)
            voice.buffer->GetStatus(&status);
        return status;
    }

    test::SoundFixture sound;
    // Each play call in these tests passes this clock, so pausing it acts on the stream under
    // test.
    Clock* clock = Clock::get("");
};

TEST_F(OggStreamTest, AStereoCdFilePrebuffersAQuarterOfItsBufferBeforeItPlays)
{
    SineStream cd{2, 44100, 44100, {Partial{441.0, 0.4}}};
    Stream* stream = open("cd", {cd}, true);
    ASSERT_NE(stream, nullptr);
    OggDecoder& decoder = *stream->decoder;
    ASSERT_EQ(decoder.voices.size(), 1u);
    StreamVoice& voice = decoder.voices[0];
    // Two channels of 16-bit samples make a frame of 4 bytes, hence 44100 × 4 = 176400 bytes a
    // second below.
    EXPECT_EQ(voice.format.nBlockAlign, 4);
    EXPECT_EQ(voice.format.nSamplesPerSec, 44100u);
    EXPECT_EQ(voice.format.nAvgBytesPerSec, 44100u * 4);
    EXPECT_EQ(voice.minFrames(), 2048u);
    EXPECT_EQ(voice.bufferDesc.dwBufferBytes, kVoiceBufferBytes);

    // The clock is paused before play so that the buffer can fill while the start is held back.
    // With a running clock, filling and starting could fall into the same frame and the state
    // between them could not be checked.
    clock->pause();
    stream->play(1.0f, clock);
    EXPECT_EQ(stream->playCount, 1);
    EXPECT_EQ(statusOf(voice) & DSBSTATUS_PLAYING, 0u) << "nothing plays before the prebuffer";
    EXPECT_TRUE(decoder.reader.startAtOnce) << "a playing stream's reads go first";
    // Without a buffer statusOf gives 0, so this assertion is what gives the "not playing" check
    // above its meaning.
    ASSERT_NE(voice.buffer, nullptr);
    for (int frame = 0; frame < 3; ++frame)
        sound.frame();
    // Reading and decoding go on while the clock stands: the write position has passed the
    // prebuffer mark, yet the voice waits.
    EXPECT_GT(voice.writePos, kPrebufferBytes);
    EXPECT_TRUE(decoder.prebuffering) << "a paused clock holds the start";
    EXPECT_EQ(statusOf(voice) & DSBSTATUS_PLAYING, 0u);

    // The prebuffer is already full, so a single frame after resuming has to be enough to start
    // the voice.
    clock->resume(true);
    sound.frame();
    EXPECT_FALSE(decoder.prebuffering);
    EXPECT_EQ(statusOf(voice) & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // The threshold is about 4915 against a tone peak of 0.4 × 32767, about 13107.
    EXPECT_GT(sound.levelOver(100), 0.3 * 32767 * 0.5);

    // Stopping releases the device buffer but keeps the voice entry in the decoder, so the
    // reference taken above can still be read.
    stream->stop(false);
    EXPECT_EQ(stream->playCount, 0);
    EXPECT_EQ(voice.buffer, nullptr);
    EXPECT_FALSE(decoder.reader.startAtOnce);
}

// A loop shorter than the prebuffer goes round several times before it
// starts.
TEST_F(OggStreamTest, ALoopingStreamPlaysOnAcrossLoopEndsWithoutAGap)
{
    // Both lengths are whole numbers of the tone's 120-sample periods, 200 and 50. The step from
    // the last sample back to the first is therefore an ordinary sine step, and a larger one can
    // only come from the loop's handling.
    for (std::uint32_t loopFrames : {24000u, 6000u}) {
        SineStream tone = kLoopTone;
        tone.frames = loopFrames;
        std::string name = "loop" + std::to_string(loopFrames);
        Stream* stream = open(name, {tone}, true);
        ASSERT_NE(stream, nullptr);
        stream->play(1.0f, clock);
        // Taken before the first frame runs, so the capture includes the start of playback.
        std::size_t from = test::capturedFrames();
        // 2.4 s: at least four loop ends after the start.
        for (int frame = 0; frame < 150; ++frame)
            sound.frame();
        std::vector<std::int16_t> left = test::capturedLeft(from, test::capturedFrames());
        std::size_t start = test::firstLoud(left, kQuiet);
        // 4800 samples are 100 ms. The assertion also covers a capture without sound, where the
        // search ends at left.size() and nothing would remain to examine.
        ASSERT_LT(start, 48u * 100) << loopFrames << ": playback starts within the first frames";
        // The silence before the start is cut off, since it would otherwise count as the longest
        // quiet run.
        std::vector<std::int16_t> played(left.begin() + static_cast<std::ptrdiff_t>(start), left.end());
        ASSERT_GE(played.size(), 4u * tone.frames);
        // The quiet run catches a gap at a seam; the step check after it catches a click too short
        // to be a gap.
        EXPECT_LE(test::longestQuietRun(played, kQuiet), kGapLimit) << loopFrames;
        EXPECT_LE(test::largestStep(played), kSineStep + kCodecTolerance) << loopFrames;
        // Going round the loop does not count as an end, so the play count stays at 1.
        EXPECT_EQ(stream->playCount, 1);
        // Stopped before the next length is opened, so that the next capture holds one tone only.
        stream->stop(true);
    }
}

TEST_F(OggStreamTest, AOneShotStreamEndsWithSilenceAndFallsSilentRewound)
{
    SineStream shortTone = kLoopTone;
    // 12000 frames are 0.25 s, or 100 whole periods. The limit of 100 frames below is 1.6 s, ample
    // time for the stream to end by itself.
    shortTone.frames = 12000;
    Stream* stream = open("once", {shortTone}, false);
    ASSERT_NE(stream, nullptr);
    OggDecoder& decoder = *stream->decoder;
    std::size_t from = test::capturedFrames();
    stream->play(1.0f, clock);
    int frames = 0;
    for (; frames < 100 && stream->playCount != 0; ++frames)
        sound.frame();
    ASSERT_EQ(stream->playCount, 0) << "the stream ends by itself";
    // No stop call was made: reaching the end has to release the buffer, rewind the reader and
    // clear the flags on its own, or the second play below would start from stale state.
    EXPECT_EQ(decoder.voices[0].buffer, nullptr);
    EXPECT_EQ(decoder.reader.readOffset(), 0u) << "rewound for the next play";
    EXPECT_FALSE(decoder.reader.startAtOnce);
    EXPECT_FALSE(decoder.voices[0].finished);

    // Some frames more are captured after the end, so that leftover buffer contents played again
    // would show up in the measured length.
    for (int frame = 0; frame < 10; ++frame)
        sound.frame();
    std::vector<std::int16_t> left = test::capturedLeft(from, test::capturedFrames());
    // With a threshold of 1 the first non-zero sample counts, and the loop below trims exact zeros
    // from the other end. What lies between is the span in which the stream was heard.
    std::size_t first = test::firstLoud(left, 1);
    std::size_t last = left.size();
    while (last > 0 && left[last - 1] == 0)
        --last;
    ASSERT_LT(first, last);
    // The whole tone plays once, and nothing after it.
    EXPECT_NEAR(static_cast<double>(last - first), static_cast<double>(shortTone.frames), 120.0);
    // Only the audible span is examined; the silence on either side of it is expected.
    EXPECT_LE(test::longestQuietRun({left.begin() + static_cast<std::ptrdiff_t>(first),
                                     left.begin() + static_cast<std::ptrdiff_t>(last)},
                                    kQuiet),
              kGapLimit);

    // It plays again from its start.
    stream->play(1.0f, clock);
    EXPECT_TRUE(startPlaying(*stream));
    EXPECT_GT(sound.levelOver(50), 0.3 * 32767 * kAmplitude);
}

TEST_F(OggStreamTest, PausingTheClockStopsTheVoicesAndResumingContinuesThePhase)
{
    Stream* stream = open("paused", {kLoopTone}, true);
    ASSERT_NE(stream, nullptr);
    stream->play(1.0f, clock);
    ASSERT_TRUE(startPlaying(*stream));
    for (int frame = 0; frame < 5; ++frame)
        sound.frame();
    // Marks the beginning of the stretch that is later joined to the sound after the resume.
    std::size_t beforePause = test::capturedFrames();
    clock->pause();
    // The pause is carried out during this frame, so its output still belongs to the stretch
    // before the silence. Only the two frames after it must be wholly silent.
    sound.frame();
    std::size_t paused = test::capturedFrames();
    sound.frame();
    sound.frame();
    std::vector<std::int16_t> silent = test::capturedLeft(paused, test::capturedFrames());
    // A search that finds nothing returns the size of the capture, which here means not one
    // non-zero sample.
    EXPECT_EQ(test::firstLoud(silent, 1), silent.size()) << "the next mix block is silent";
    EXPECT_TRUE(stream->decoder->paused);

    clock->resume(true);
    // Updating before any time passes lets the voices restart ahead of the next mixed block. The
    // capture from here on must then begin with sound, not with a block of silence.
    updateAudio();
    std::size_t resumed = test::capturedFrames();
    sound.frame();
    std::vector<std::int16_t> joined = test::capturedLeft(beforePause, paused);
    std::vector<std::int16_t> after = test::capturedLeft(resumed, test::capturedFrames());
    ASSERT_FALSE(after.empty());
    // One sample may fall on a zero crossing, but its neighbour is then a full sine step away, so
    // the two are added.
    EXPECT_GT(std::abs(after[0]) + std::abs(after[1]), 0) << "sound comes back at once";
    // The silence between the two stretches is left out. If the voice went on where it stopped,
    // the splice shows no more than a normal sine step.
    joined.insert(joined.end(), after.begin(), after.end());
    EXPECT_LE(test::largestStep(joined), kSineStep + kCodecTolerance);
    EXPECT_LE(test::longestQuietRun(joined, kQuiet), kGapLimit);
}

// With output latency the play cursor trails the write cursor; whatever lies
// between them may still be read, wrapped past the buffer's end or not.
TEST_F(OggStreamTest, FillingNeverWritesWhereTheDeviceMayStillRead)
{
    // 4800 frames of mono 16-bit sound put the play cursor 9600 bytes behind the write cursor.
    compat::options().audioLatencyFrames = 4800;
    Stream* stream = open("latency", {kLoopTone}, true);
    ASSERT_NE(stream, nullptr);
    stream->play(1.0f, clock);
    StreamVoice& voice = stream->decoder->voices[0];
    std::vector<std::uint8_t> before(kVoiceBufferBytes);
    // Copies the whole device buffer. With DSBLOCK_ENTIREBUFFER from offset 0 the lock gives a
    // single region, so no second pointer is needed.
    auto snapshot = [&voice](std::vector<std::uint8_t>& into) {
        void* region = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(voice.buffer->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::memcpy(into.data(), region, bytes);
        voice.buffer->Unlock(region, bytes, nullptr, 0);
    };
    auto unchangedBetween = [&](DWORD play, DWORD write) {
        std::vector<std::uint8_t> now(kVoiceBufferBytes);
        snapshot(now);
        // Walks from the play cursor up to, but not including, the write cursor, wrapping at the
        // buffer's end. From 125472 to 4000 it compares 5600 bytes before the end and 4000 after
        // it.
        for (DWORD at = play; at != write; at = (at + 1) % kVoiceBufferBytes) {
            if (now[at] != before[at])
                return false;
        }
        return true;
    };

    // While playing, frame by frame.
    for (int frame = 0; frame < 120; ++frame) {
        // Time is advanced by hand instead of through sound.frame(), so the cursors have already
        // moved when the snapshot is taken and updateAudio is the only thing between the snapshot
        // and the comparison.
        compat::advanceVirtualTime(test::SoundFixture::kFrameMilliseconds);
        snapshot(before);
        DWORD play = 0;
        DWORD write = 0;
        voice.buffer->GetCurrentPosition(&play, &write);
        updateAudio();
        ASSERT_TRUE(unchangedBetween(play, write)) << "frame " << frame;
    }

    // A write position inside the range, as after the decoder fell behind.
    voice.buffer->Stop();
    // The buffer is stopped, so the cursors stay where each case puts them. With the write cursor
    // at 20000 the play cursor is at 10400; a write position from 10400 to 19998, the last frame
    // before the write cursor, must refuse to fill, and 20000 itself may fill.
    const struct {
        DWORD cursor;
        std::uint32_t writePos;
        bool fills;
    } cases[] = {
        {20000, 10400, false}, // at the play cursor
        {20000, 15000, false},
        {20000, 19998, false},
        {20000, 20000, true},  // at the write cursor
        {4000, 125472, false}, // the range wraps: at the play cursor
        {4000, 130000, false},
        {4000, 2000, false},
        {4000, 4000, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(voice.buffer->SetCurrentPosition(c.cursor), DS_OK);
        DWORD play = 0;
        DWORD write = 0;
        voice.buffer->GetCurrentPosition(&play, &write);
        // The table's numbers rest on the host reporting the cursors this way, so that is checked
        // first. For a cursor of 4000 the play cursor is 4000 + 131072 − 9600 = 125472.
        ASSERT_EQ(write, c.cursor);
        ASSERT_EQ(play, (c.cursor + kVoiceBufferBytes - 9600) % kVoiceBufferBytes);
        voice.writePos = c.writePos;
        // Decoding has samples to give, whatever the earlier cases took.
        stream->decoder->rewind();
        snapshot(before);
        EXPECT_EQ(fillVoice(voice, *stream->decoder, true), c.fills) << c.writePos;
        // This holds for the filling cases too: a fill that starts at the write cursor has to stop
        // before it comes round to the play cursor.
        EXPECT_TRUE(unchangedBetween(play, write)) << c.writePos;
    }
}

TEST_F(OggStreamTest, TwoLogicalStreamsPlayTogetherThroughTwoVoices)
{
    SineStream low = kLoopTone;
    // Two tones of 0.3 add up to at most 0.6, so the mix does not clip and each keeps its
    // measurable amplitude.
    low.partials = {Partial{400.0, 0.3}};
    SineStream high = kLoopTone;
    high.partials = {Partial{1000.0, 0.3}};
    Stream* stream = open("pair", {low, high}, true);
    ASSERT_NE(stream, nullptr);
    OggDecoder& decoder = *stream->decoder;
    ASSERT_EQ(decoder.voices.size(), 2u);
    // In Ogg the serial number tells which logical stream a page belongs to, so two equal ones
    // could not be separated.
    EXPECT_NE(decoder.voices[0].serial, decoder.voices[1].serial);
    stream->play(1.0f, clock);
    ASSERT_TRUE(startPlaying(*stream));
    for (const StreamVoice& voice : decoder.voices)
        EXPECT_NE(statusOf(voice) & DSBSTATUS_PLAYING, 0u);
    // Measured only after both voices have started. Twenty frames are 0.32 s, which is 128 periods
    // of the low tone and 320 of the high one.
    std::size_t from = test::capturedFrames();
    for (int frame = 0; frame < 20; ++frame)
        sound.frame();
    std::vector<std::int16_t> left = test::capturedLeft(from, test::capturedFrames());
    EXPECT_NEAR(test::toneAmplitude(left, 400.0), 0.3, 0.05);
    EXPECT_NEAR(test::toneAmplitude(left, 1000.0), 0.3, 0.05);
    // A frequency in neither stream is the control: it shows that the two readings above come from
    // the tones and not from noise.
    EXPECT_LT(test::toneAmplitude(left, 700.0), 0.02);
}

// A frame of three channels does not divide the buffer's 128 KB: the
// buffer holds the whole frames that fit.
TEST_F(OggStreamTest, AFileOfThreeChannelsPlaysThroughABufferOfWholeFrames)
{
    SineStream three = kLoopTone;
    three.channels = 3;
    Stream* stream = open("three", {three}, true);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->decoder->voices.size(), 1u);
    const StreamVoice& voice = stream->decoder->voices[0];
    EXPECT_EQ(voice.format.nBlockAlign, 6);
    // 131072 / 6 is 21845.33, so 21845 whole frames fit, which take 131070 bytes.
    EXPECT_EQ(voice.bufferDesc.dwBufferBytes, 131070u);
    stream->play(1.0f, clock);
    EXPECT_EQ(stream->playCount, 1);
    ASSERT_TRUE(startPlaying(*stream));
    EXPECT_GT(sound.levelOver(100), 0.3 * 32767 * kAmplitude);
}

// A logical stream that begins after the first one's audio (a chained
// file) was not announced at the start: its pages are dropped.
TEST_F(OggStreamTest, AChainedStreamIsDroppedAndOnlyTheFirstPlays)
{
    SineStream first = kLoopTone;
    first.frames = 12000;
    SineStream chained = kLoopTone;
    chained.partials = {Partial{1000.0, 0.3}};
    // Two complete Ogg files put end to end form a chained file. The second argument sets the
    // serial, 1 and 7, which lets the check below tell whose voice was made.
    std::string file = art::oggSineFile({first}, 1) + art::oggSineFile({chained}, 7);
    sound.folder.write("kesto_win/streams/chained.ogg", file);
    Stream* stream = test::openMusicStream("chained", false);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->decoder->voices.size(), 1u);
    EXPECT_EQ(stream->decoder->voices[0].serial, 1);
    std::size_t from = test::capturedFrames();
    stream->play(1.0f, clock);
    for (int frame = 0; frame < 100 && stream->playCount != 0; ++frame)
        sound.frame();
    EXPECT_EQ(stream->playCount, 0);
    std::vector<std::int16_t> left = test::capturedLeft(from, test::capturedFrames());
    std::size_t start = test::firstLoud(left, 1);
    std::size_t last = left.size();
    while (last > start && left[last - 1] == 0)
        --last;
    // Had the chained part been played as well, the span would be 36000 frames instead of 12000.
    EXPECT_NEAR(static_cast<double>(last - start), static_cast<double>(first.frames), 120.0);
    EXPECT_LT(test::toneAmplitude(left, 1000.0), 0.02);
}

TEST_F(OggStreamTest, AFileThatCannotBeRequestedGivesNoDecoder)
{
    // A file that is absent gives no stream at all, unlike a broken file, which gives a stream
    // without voices.
    EXPECT_EQ(OggDecoder::open("missing"), nullptr);
    EXPECT_EQ(test::openMusicStream("missing", true), nullptr);
}

// The identification header's channel count, with the page's checksum set
// again so that only the header is wrong.
std::string withChannels(std::string file, unsigned char channels)
{
    auto* bytes = reinterpret_cast<unsigned char*>(file.data());
    // An Ogg page header is 27 fixed bytes followed by its segment table, whose length is in byte
    // 26.
    long headerBytes = 27 + bytes[26];
    // The packet holds a type byte, the six letters "vorbis" and a four-byte version, so the
    // channel count is at offset 11.
    bytes[headerBytes + 11] = channels;
    // The first lacing value is the whole body length here, because the 30-byte packet fits in one
    // segment.
    ogg_page page{bytes, headerBytes, bytes + headerBytes, bytes[27]};
    ogg_page_checksum_set(&page);
    return file;
}

TEST_F(OggStreamTest, StreamsWithoutWholeHeadersOrWithoutChannelsGetNoVoice)
{
    std::string good = art::oggSineFile({kLoopTone});
    // The first case ends after 58 bytes: a page header of 28 and the identification packet of 30,
    // with the other two Vorbis headers absent.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"identification only", good.substr(0, 58)},
        {"cut in the setup header", good.substr(0, good.size() / 4)},
        {"no channels", withChannels(good, 0)},
        {"not an Ogg file", std::string(4000, 'x')},
    };
    for (const auto& c : cases) {
        sound.folder.write(std::string("kesto_win/streams/broken.ogg"), c.file);
        Stream* stream = test::openMusicStream("broken", true);
        ASSERT_NE(stream, nullptr) << c.name;
        // Opening counts as finished although no voice came of it, and play then leaves the count
        // at 0.
        EXPECT_TRUE(stream->decoder->opened) << c.name;
        EXPECT_TRUE(stream->decoder->voices.empty()) << c.name;
        stream->play(1.0f, clock);
        EXPECT_EQ(stream->playCount, 0) << c.name;
        sound.frame();
        // All cases use the same stream name, so the opened stream is dropped before the file is
        // written anew. The stream pointer must not be used after this.
        streamMap().clear();
    }
}

TEST(ConvertSamples, SamplesAreHeldAtFullScaleAndTruncated)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float left[] = {-2.0f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, nan};
    float right[] = {1.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -2.0f, 1e30f};
    float* channels[] = {left, right};
    std::int16_t out[16] = {};
    std::uint32_t counter = 0;
    // The first argument is the frame count to reach, not the number to convert, and the counter
    // keeps the progress. This call converts frames 0 to 2 into six output values; the next goes
    // on from 3 to 8, so its output begins at out + 6.
    convertSamples(3, out, channels, 2, counter);
    EXPECT_EQ(counter, 3u);
    convertSamples(8, out + 6, channels, 2, counter);
    EXPECT_EQ(counter, 8u);
    // Half scale is 16383.5 and is cut toward zero, giving 16383 and −16383. Values beyond ±1,
    // even 1e30, stop at ±32767, and NaN becomes 0.
    const std::int16_t expected[16] = {-32767, 32767, -32767, 32767,  -16383, 16383, 0,      0,
                                       16383,  -16383, 32767, -32767, 32767,  -32767, 0, 32767};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

} // namespace
} // namespace kesto
