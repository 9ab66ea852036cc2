/*
 * Builds a complete 16-bit PCM WAV file in memory, field by field in little-endian order.
 */
#include "tools/demo-art/wave_file_writer.h"

namespace kesto::art {
namespace {

void putLittle(std::string& out, std::uint32_t value, int bytes)
{
    // Lowest byte first: 0x1234 in 2 bytes gives 34 12.
    for (int byte = 0; byte < bytes; ++byte)
        out += static_cast<char>((value >> (8 * byte)) & 0xFF);
}

} // namespace

std::string waveFile(int channels, int rate, const std::vector<std::int16_t>& samples)
{
    auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string file = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the "fmt " block and 8 for
    // the "data" header make 36.
    putLittle(file, 36 + dataBytes, 4);
    file += "WAVEfmt ";
    putLittle(file, 16, 4);
    putLittle(file, 1, 2);
    putLittle(file, static_cast<std::uint32_t>(channels), 2);
    putLittle(file, static_cast<std::uint32_t>(rate), 4);
    putLittle(file, static_cast<std::uint32_t>(rate) * blockAlign, 4);
    putLittle(file, blockAlign, 2);
    putLittle(file, 16, 2);
    file += "data";
    putLittle(file, dataBytes, 4);
    for (std::int16_t sample : samples)
        putLittle(file, static_cast<std::uint16_t>(sample), 2);
    return file;
}

} // namespace kesto::art
