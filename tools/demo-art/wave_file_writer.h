#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::art {

// A WAV file in the one layout the engine plays: "RIFF", "WAVE", a 16-byte
// PCM "fmt " block and then "data" with the interleaved 16-bit samples.
std::string waveFile(int channels, int rate, const std::vector<std::int16_t>& samples);

} // namespace kesto::art
