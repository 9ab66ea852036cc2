// The sound mixer as SDL's audio thread runs it: 32 looping voices of
// 44100 Hz 16-bit stereo, resampled to the 48000 Hz output, mixed in the
// device's 1024-frame pulls. "x realtime" is the seconds of sound mixed per
// second of one core.

#include "platform/compat/dsound.h"
#include "platform/compat/dsound_mixer.h"
#include "platform/compat/testing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kVoices = 32;
constexpr int kPullFrames = 1024;
// One second of source, so a voice wraps about every 47 pulls and has to loop to stay in the mix.
constexpr DWORD kSourceFrames = 44100;

// Fills and starts the voices through the DirectSound interface, then calls the mixer's pull
// directly on the benchmark's thread, so the setup stays outside the timed loop.
void BM_MixThirtyTwoLoopingVoices(benchmark::State& state)
{
    IDirectSound8* device = nullptr;
    if (DirectSoundCreate8(nullptr, &device, nullptr) != DS_OK) {
        state.SkipWithError("no sound device");
        return;
    }
    // Two 16-bit channels make 4 bytes a frame, the same 4 that sizes the buffer below at 176,400
    // bytes.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0x80E0, kSourceFrames * 4, 0, &format, {}};
    std::vector<IDirectSoundBuffer8*> voices;
    for (int i = 0; i < kVoices; ++i) {
        IDirectSoundBuffer8* voice = nullptr;
        device->CreateSoundBuffer(&description, &voice, nullptr);
        void* region = nullptr;
        DWORD bytes = 0;
        voice->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        auto* samples = static_cast<std::int16_t*>(region);
        for (DWORD frame = 0; frame < kSourceFrames; ++frame) {
            // Each voice has its own pitch, and a peak of 1000 keeps the sum of 32 voices within
            // 32,000, inside the 16-bit range.
            auto value = static_cast<std::int16_t>(1000.0 * std::sin(0.01 * (i + 1) * frame));
            samples[2 * frame] = value;
            samples[2 * frame + 1] = static_cast<std::int16_t>(-value);
        }
        voice->Unlock(region, bytes, nullptr, 0);
        // DirectSound volumes are hundredths of a decibel, so the voices cycle through 0, -3, -6
        // and -9 dB.
        voice->SetVolume(-300 * (i % 4));
        voice->Play(0, 0, DSBPLAY_LOOPING);
        voices.push_back(voice);
    }
    std::vector<std::int16_t> out(2 * kPullFrames);
    for (auto _ : state) {
        compat::dsound::Mixer::pull(out.data(), kPullFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // One pull holds 1024 / 48000 s, about 21.3 ms of sound; the flag multiplies that by the
    // iterations and divides by the elapsed time.
    state.counters["x realtime"] = benchmark::Counter(static_cast<double>(kPullFrames) / compat::dsound::kOutputRate,
                                                      benchmark::Counter::kIsIterationInvariantRate);
    for (IDirectSoundBuffer8* voice : voices)
        voice->Release();
    device->Release();
}
BENCHMARK(BM_MixThirtyTwoLoopingVoices);

} // namespace
