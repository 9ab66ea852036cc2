#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::art {

// One sine of a tone.
struct Partial {
    double frequency = 440.0;
    // Of full scale, 0 to 1.
    double amplitude = 0.5;
};

// One logical stream of an Ogg file: a sum of sines, the same on every
// channel. A partial with a whole number of periods in the frames ends where
// it began, so the stream loops without a seam.
struct SineStream {
    int channels = 2;
    long rate = 44100;
    std::uint32_t frames = 44100;
    std::vector<Partial> partials{Partial{}};
};

// The number of periods of the partial in the stream: whole when it loops
// without a seam.
double periodsOf(const SineStream& stream, const Partial& partial);

// An Ogg Vorbis file with one logical stream for each given stream,
// multiplexed: every stream's first page, then their headers, then their
// audio pages in turn. Empty when the encoder refuses a stream's format.
std::string oggSineFile(const std::vector<SineStream>& streams, int firstSerial = 1);

} // namespace kesto::art
