/*
 * Synthesises a decaying sine as 16-bit samples in memory and appends it to the list as a wave
 * file.
 */
#include "tools/demo-art/click_sound.h"

#include "tools/demo-art/wave_file_writer.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace kesto::art {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = kRate / 25;

} // namespace

void makeClickSound(std::vector<DataFile>& files)
{
    std::vector<std::int16_t> samples(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        // Squared below, so halfway through, at frame 960 of 1920, the peak is down from 12000 to
        // 3000.
        double decay = 1.0 - static_cast<double>(frame) / kFrames;
        double tone = std::sin(2.0 * std::numbers::pi * kClickHertz * frame / kRate);
        samples[static_cast<std::size_t>(frame)] = static_cast<std::int16_t>(12000.0 * decay * decay * tone);
    }
    files.emplace_back("kesto_win/waves/click.wav", waveFile(1, kRate, samples));
}

} // namespace kesto::art
