#pragma once

#include <cstdint>

namespace kesto {

struct XmlElement;

// "volume" of the audio actions: the low 8 bits of an unsigned decimal
// ("256" is 0, "300" is 44); 0 when absent.
std::uint8_t readVolumeByte(const XmlElement& element);
// The byte as the audio services take a volume: 0 to 1.
float volumeFraction(std::uint8_t volume);
// A volume of the audio services as a byte: x 255 truncated toward zero and
// kept in 8 bits; a volume that is not a number is 0.
std::uint8_t volumeByte(float volume);

} // namespace kesto
