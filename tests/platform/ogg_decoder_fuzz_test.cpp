// Ogg Vorbis files are read from disk while they play: generated files,
// every truncation of a short one and seeded mutations must open, decode and
// fill their voices within a bounded number of steps, without a read outside
// a buffer (the sanitizer build checks), and a damaged file ends as a
// finished stream.

#include "platform/audio/audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_update.h"
#include "platform/audio/stream_voice.h"
#include "tests/support/sound_fixture.h"
#include "tools/demo-art/ogg_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

using art::Partial;
using art::SineStream;

// Far more steps than a whole generated file needs.
constexpr int kOpenSteps = 64;
constexpr int kFillRounds = 24;

// Opens the bytes as a stream and drives it: every call returns, and the
// loops end within their bounds. True when the stream had voices to play.
bool drive(test::SoundFixture& sound, const std::string& bytes, bool loop)
{
    sound.folder.write("kesto_win/streams/fuzz.ogg", bytes);
    Stream stream;
    stream.loop = loop;
    stream.decoder = OggDecoder::open("fuzz");
    if (!stream.decoder) {
        EXPECT_TRUE(bytes.empty());
        return false;
    }
    int steps = 0;
    while (openStreamStep(stream) && steps < kOpenSteps)
        ++steps;
    EXPECT_LT(steps, kOpenSteps) << "opening ends with the file";
    OggDecoder& decoder = *stream.decoder;
    if (!startVoices(stream, 1.0f))
        return false;
    for (int round = 0; round < kFillRounds; ++round) {
        for (StreamVoice& voice : decoder.voices) {
            if (!voice.buffer)
                continue;
            fillVoice(voice, decoder, loop);
            // The play cursor moves on by a sixteenth of the buffer and more.
            if (voice.buffer)
                voice.buffer->SetCurrentPosition((voice.writePos + voice.bufferBytes() / 8) % voice.bufferBytes() /
                                                 voice.format.nBlockAlign * voice.format.nBlockAlign);
        }
        for (auto& [serial, state] : decoder.streams)
            decoder.decodeStep(*state);
    }
    stopVoices(stream);
    return true;
}

// Sets every whole page's checksum again, so that damage inside the pages
// reaches the packet assembly and the decoder instead of being dropped with
// the page.
void resealPages(std::string& bytes)
{
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    std::size_t at = bytes.find("OggS");
    while (at != std::string::npos && at + 27 <= bytes.size()) {
        std::size_t headerBytes = 27 + data[at + 26];
        std::size_t bodyBytes = 0;
        if (at + headerBytes <= bytes.size()) {
            for (std::size_t segment = 27; segment < headerBytes; ++segment)
                bodyBytes += data[at + segment];
        }
        if (at + headerBytes + bodyBytes > bytes.size())
            return;
        ogg_page page{data + at, static_cast<long>(headerBytes), data + at + headerBytes,
                      static_cast<long>(bodyBytes)};
        ogg_page_checksum_set(&page);
        at = bytes.find("OggS", at + headerBytes + bodyBytes);
    }
}

std::vector<std::string> seeds()
{
    SineStream mono{1, 48000, 4800, {Partial{500.0, 0.6}}};
    SineStream stereo{2, 44100, 8820, {Partial{441.0, 0.4}, Partial{882.0, 0.3}}};
    SineStream loud{1, 22050, 2205, {Partial{1000.0, 1.4}}};
    return {art::oggSineFile({mono}), art::oggSineFile({stereo}), art::oggSineFile({mono, loud})};
}

TEST(OggDecoderFuzz, TruncatedAndMutatedFilesEndQuietly)
{
    test::SoundFixture sound;
    initAudio();
    ASSERT_TRUE(audioReady);
    std::vector<std::string> files = seeds();
    for (const std::string& file : files) {
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(drive(sound, file, false));
        EXPECT_TRUE(drive(sound, file, true));
    }

    // Every truncation of the shortest, in steps that cross each page's
    // header and each packet's boundary somewhere.
    const std::string& shortest = files[0];
    for (std::size_t length = 0; length < shortest.size(); length += 7)
        drive(sound, shortest.substr(0, length), false);

    std::mt19937 random(115);
    int played = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = files[random() % files.size()];
        int changes = 1 + static_cast<int>(random() % 3);
        for (int change = 0; change < changes; ++change) {
            std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 2:
                bytes.erase(at, 1 + random() % 64);
                break;
            default:
                bytes.insert(at, bytes.substr(random() % bytes.size(), 1 + random() % 64));
                break;
            }
            if (bytes.empty())
                bytes = "OggS";
        }
        if (round % 2 == 0)
            resealPages(bytes);
        played += drive(sound, bytes, round % 2 == 0) ? 1 : 0;
    }
    // The mutations reach the decoder, not only the page checks.
    EXPECT_GT(played, 40);
}

} // namespace
} // namespace kesto
