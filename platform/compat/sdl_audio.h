#pragma once

#include "platform/compat/host.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace compat {

// The SDL host's sound output: a 48000 Hz float stereo device whose
// callback, on SDL's audio thread, pulls the mixer in 16-bit frames.
class SdlAudio {
public:
    ~SdlAudio() { close(); }

    bool open(AudioPull pull);
    void close();
    int latencyFrames() const { return latency_; }

private:
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    AudioPull pull_ = nullptr;
    int latency_ = 0;
    // Sized at open: the callback never allocates.
    std::vector<std::int16_t> scratch_;
};

} // namespace compat
