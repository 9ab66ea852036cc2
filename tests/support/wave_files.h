#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {

// A PCM format for the WAV files and buffers of the sound tests.
struct PcmFormat {
    int channels = 1;
    int rate = 48000;
    int bits = 16;

    int blockAlign() const { return channels * bits / 8; }
};

// The sample bytes of a sine tone: `frames` frames at the amplitude (of
// 32767), the same on every channel.
std::string toneBytes(const PcmFormat& format, double hertz, int frames, double amplitude);

// A WAV file in the one layout the engine plays, with `between` (whole
// chunks) placed between the format block and "data".
std::string wavFile(const PcmFormat& format, const std::string& samples, const std::string& between = {});

// The root mean square of the left channel of an interleaved stereo capture
// over frames [from, to).
double leftRms(const std::vector<std::int16_t>& capture, std::size_t from, std::size_t to);

// The sum of the squared left-channel samples of an interleaved stereo
// capture over frames [from, to): a window's sound energy.
double leftEnergy(const std::vector<std::int16_t>& capture, std::size_t from, std::size_t to);

// How many sounds begin in the samples: a sample whose magnitude reaches the
// threshold after at least `quiet` samples below it (the samples before the
// first count as quiet).
int countOnsets(const std::vector<std::int16_t>& samples, int threshold, std::size_t quiet);

// The amplitude (of a full-scale 1.0) of the tone at the frequency in the
// samples (48000 a second), by the Goertzel filter; exact for a span of
// whole periods.
double toneAmplitude(const std::vector<std::int16_t>& samples, double hertz);

// The output frames (48 a millisecond) the headless host has captured.
std::size_t capturedFrames();
// The left channel of the headless capture over output frames [from, to).
std::vector<std::int16_t> capturedLeft(std::size_t from, std::size_t to);

} // namespace kesto::test
