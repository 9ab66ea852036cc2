/*
 * Makes PCM tones and WAV files for sound tests and measures what was played. toneBytes yields the
 * samples that wavFile wraps in headers. On the other side, capturedLeft takes one channel from
 * the headless host's interleaved stereo capture, ready for countOnsets or toneAmplitude, while
 * leftRms and leftEnergy work on the interleaved capture itself.
 */
#include "tests/support/wave_files.h"

#include "platform/compat/testing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kesto::test {
namespace {

void putLittle(std::string& out, std::uint32_t value, int bytes)
{
    // Lowest byte first, as RIFF stores numbers: 48000 (0xBB80) in 4 bytes becomes 80 BB 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string toneBytes(const PcmFormat& format, double hertz, int frames, double amplitude)
{
    std::string bytes;
    const double pi = std::acos(-1.0);
    for (int frame = 0; frame < frames; ++frame) {
        double value = amplitude * std::sin(2.0 * pi * hertz * frame / format.rate);
        for (int channel = 0; channel < format.channels; ++channel) {
            auto sample = static_cast<std::int32_t>(std::lround(value));
            // 8-bit WAV samples are unsigned around 128, so the high byte is shifted up: 16000
            // becomes 62 + 128 = 190, and -16000 becomes -63 + 128 = 65.
            if (format.bits == 8)
                bytes.push_back(static_cast<char>((sample >> 8) + 128));
            else
                putLittle(bytes, static_cast<std::uint16_t>(sample), 2);
        }
    }
    return bytes;
}

std::string wavFile(const PcmFormat& format, const std::string& samples, const std::string& between)
{
    std::string file = "RIFF";
    // The RIFF size leaves out its own 8-byte header. The 36 is 4 for "WAVE", 24 for the format
    // chunk with its header and 8 for the data chunk's header.
    putLittle(file, static_cast<std::uint32_t>(36 + between.size() + samples.size()), 4);
    file += "WAVEfmt ";
    putLittle(file, 16, 4);
    putLittle(file, 1, 2);
    putLittle(file, static_cast<std::uint32_t>(format.channels), 2);
    putLittle(file, static_cast<std::uint32_t>(format.rate), 4);
    putLittle(file, static_cast<std::uint32_t>(format.rate * format.blockAlign()), 4);
    putLittle(file, static_cast<std::uint32_t>(format.blockAlign()), 2);
    putLittle(file, static_cast<std::uint32_t>(format.bits), 2);
    file += between;
    file += "data";
    putLittle(file, static_cast<std::uint32_t>(samples.size()), 4);
    file += samples;
    return file;
}

double leftRms(const std::vector<std::int16_t>& capture, std::size_t from, std::size_t to)
{
    // An empty or reversed window gives 0 rather than a division by zero.
    return to > from ? std::sqrt(leftEnergy(capture, from, to) / static_cast<double>(to - from)) : 0.0;
}

double leftEnergy(const std::vector<std::int16_t>& capture, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    // The window is not clamped here, so `to` must not exceed half the capture's size.
    for (std::size_t frame = from; frame < to; ++frame) {
        double value = capture[2 * frame];
        sum += value * value;
    }
    return sum;
}

int countOnsets(const std::vector<std::int16_t>& samples, int threshold, std::size_t quiet)
{
    int onsets = 0;
    // Starting with a full quiet run lets a loud first sample count. With threshold 100 and quiet
    // 2, the samples 150, 0, 150, 0, 0, 150 give 2 onsets: the middle 150 follows only one quiet
    // sample.
    std::size_t quietRun = quiet;
    for (std::int16_t sample : samples) {
        if (std::abs(sample) < threshold) {
            ++quietRun;
            continue;
        }
        if (quietRun >= quiet)
            ++onsets;
        quietRun = 0;
    }
    return onsets;
}

double toneAmplitude(const std::vector<std::int16_t>& samples, double hertz)
{
    if (samples.empty())
        return 0.0;
    double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / 48000.0);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::int16_t sample : samples) {
        double current = sample / 32767.0 + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // Over whole periods the root of the power is amplitude times sample count over 2, hence the
    // factor 2 and the division. Rounding can leave a silent span's power just below zero, which
    // the square root must not see.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

std::size_t capturedFrames()
{
    return compat::audioCapture().size() / 2;
}

std::vector<std::int16_t> capturedLeft(std::size_t from, std::size_t to)
{
    const std::vector<std::int16_t>& capture = compat::audioCapture();
    // An end past the capture is cut to the frames present, so a window starting beyond them comes
    // back empty.
    to = std::min(to, capture.size() / 2);
    std::vector<std::int16_t> left;
    for (std::size_t frame = from; frame < to; ++frame)
        left.push_back(capture[2 * frame]);
    return left;
}

} // namespace kesto::test
