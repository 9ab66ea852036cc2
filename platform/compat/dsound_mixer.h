#pragma once

// The one mixer behind every DirectSound buffer: it resamples each playing
// buffer linearly to the output rate, turns its PCM (8-bit unsigned or 16-bit
// signed, 1 to 8 channels) into stereo, scales it by the buffer's gain, sums
// everything and saturates to 16 bits at the end.
//
// The host pulls it from its audio thread; buffer state changes take the
// mixer's lock. Sample bytes are not locked: callers write only outside the
// range [play, write) the mixer may be reading.

#include "platform/compat/dsound.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace compat::dsound {

inline constexpr int kOutputRate = 48000;

// The playing state of one buffer, guarded by the mixer's lock.
struct Voice {
    // Shared by a buffer and its duplicates.
    std::shared_ptr<std::vector<std::uint8_t>> samples;
    WAVEFORMATEX format{};
    std::uint32_t frames = 0;
    // Source frames in 32.32 fixed point: where the mixer reads next.
    std::uint64_t position = 0;
    // Source frames per output frame, 32.32.
    std::uint64_t step = 0;
    // 10^(volume / 2000) in 16.16; 0 at -10000.
    std::int32_t gain = 65536;
    LONG volume = 0;
    bool playing = false;
    bool looping = false;
    bool lost = false;
};

class Mixer {
public:
    static Mixer& instance();
    Mixer();

    std::shared_ptr<Voice> add(std::shared_ptr<std::vector<std::uint8_t>> samples, const WAVEFORMATEX& format);
    void remove(const std::shared_ptr<Voice>& voice);

    // Adds `frames` output frames of every playing voice, as interleaved
    // stereo, to nothing and saturates them into `out`.
    void mix(std::int16_t* out, int frames);
    // The host's pull: the mixer of the process.
    static void pull(std::int16_t* out, int frames);

    // Buffer state is read and changed under this lock.
    std::mutex& lock() { return lock_; }

private:
    void mixVoice(Voice& voice, int frames);

    std::mutex lock_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::vector<std::int32_t> sums_;
};

// 10^(volume / 2000) in 16.16 fixed point; exactly 0 at DSBVOLUME_MIN.
std::int32_t gainOf(LONG volume);

} // namespace compat::dsound
