// A music stream as a frame of the game steps it: ten seconds of 44100 Hz
// stereo Ogg Vorbis, looping, decoded and filled into its voice 16 ms at a
// time (the play cursor is moved on by hand; nothing is mixed).
// "x realtime" is the seconds of music decoded per second of one core.

#include "platform/audio/audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_update.h"
#include "platform/compat/testing.h"
#include "tools/demo-art/ogg_writer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr double kFrameSeconds = 0.016;
constexpr DWORD kFrameBytes = 705 * 4;

// The music file in a folder of its own, entered for the run.
class MusicFolder {
public:
    MusicFolder()
    {
        previous_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() / "kesto_ogg_stream_bench";
        std::filesystem::create_directories(folder_ / "kesto_win" / "streams");
        kesto::art::SineStream music{2, 44100, 441000, {{220.0, 0.2}, {261.5, 0.15}, {330.0, 0.12}, {1760.0, 0.05}}};
        std::ofstream out(folder_ / "kesto_win" / "streams" / "music.ogg", std::ios::binary | std::ios::trunc);
        std::string file = kesto::art::oggSineFile({music});
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        std::filesystem::current_path(folder_);
    }
    ~MusicFolder()
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

void BM_StreamFramesOfCdMusic(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    MusicFolder folder;
    kesto::initAudio();
    kesto::Stream stream;
    stream.loop = true;
    stream.decoder = kesto::OggDecoder::open("music");
    while (stream.decoder && kesto::openStreamStep(stream)) {
    }
    stream.play(1.0f, nullptr);
    if (stream.playCount == 0) {
        state.SkipWithError("the stream does not play");
        kesto::shutdownAudio();
        return;
    }
    kesto::streamUpdate(stream);
    kesto::StreamVoice& voice = stream.decoder->voices[0];
    for (auto _ : state) {
        DWORD play = 0;
        DWORD write = 0;
        voice.buffer->GetCurrentPosition(&play, &write);
        voice.buffer->SetCurrentPosition((write + kFrameBytes) % voice.bufferBytes());
        kesto::streamUpdate(stream);
    }
    state.counters["x realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
    stream.stop(true);
    stream.decoder.reset();
    kesto::shutdownAudio();
}
BENCHMARK(BM_StreamFramesOfCdMusic);

} // namespace
