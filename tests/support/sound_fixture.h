#pragma once

#include "platform/audio/wave.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wave_files.h"

#include <cstddef>
#include <string>

namespace kesto::test {

// The audio manager on the headless host's sound output, in a working
// folder of its own, on virtual time: a frame is 16 ms of mixing and then
// the per-frame audio step.
class SoundFixture {
public:
    SoundFixture();
    ~SoundFixture();

    SoundFixture(const SoundFixture&) = delete;
    SoundFixture& operator=(const SoundFixture&) = delete;

    // Writes the WAV file and registers a wave over it under the name,
    // loaded; the wave map owns it.
    Wave* loadWave(const std::string& name, const std::string& file, bool loop, int group = 0);
    void frame();
    // The left channel's level over the next milliseconds.
    double levelOver(int milliseconds);

    static constexpr int kFrameMilliseconds = 16;
    static constexpr std::size_t kFrameSamples = 48 * kFrameMilliseconds;

    TempFolder folder;
};

} // namespace kesto::test
