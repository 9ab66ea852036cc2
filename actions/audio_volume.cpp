#include "actions/audio_volume.h"

#include "core/float_convert.h"
#include "core/xml_element.h"

namespace kesto {

std::uint8_t readVolumeByte(const XmlElement& element)
{
    std::uint32_t value = 0;
    element.readUnsigned("volume", value, 0);
    return static_cast<std::uint8_t>(value & 0xFFu);
}

float volumeFraction(std::uint8_t volume)
{
    return static_cast<float>(volume / 255.0);
}

std::uint8_t volumeByte(float volume)
{
    // In single precision, so that a byte given as a fraction reads back as
    // itself: 44 / 255 times 255 rounds to 44, not to just under it.
    float scaled = volume * 255.0f;
    return static_cast<std::uint8_t>(floatToUnsigned(scaled) & 0xFFu);
}

} // namespace kesto
