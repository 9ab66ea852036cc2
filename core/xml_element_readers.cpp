/*
 * Turns an element's attribute texts into typed values. Each typed reader looks its attribute up
 * once through findAttribute, converts the text if there is one and stores the default otherwise,
 * so the output is written on every path. The answer tells only that the attribute exists: text
 * that matches no expected word still counts as present. Numbers go through the parsers of
 * number_parse.h, and floats are parsed in double precision first and narrowed afterwards.
 */
#include "core/float_convert.h"
#include "core/number_parse.h"
#include "core/xml_element.h"

#include <cstring>

namespace kesto {
namespace {

// Degrees to radians with the factor the data has always been read with (the
// single-precision value of pi / 180).
float degreesToRadians(float degrees)
{
    return doubleToFloat(static_cast<double>(degrees) * 0.01745329238474369);
}

float textToFloat(const char* text)
{
    return doubleToFloat(parseDouble(text));
}

// Whole milliseconds of a duration in seconds, truncated toward zero; a
// negative or undefined duration is 0 and a huge one the longest there is.
std::uint32_t secondsToMilliseconds(float seconds)
{
    return floatToUnsigned(seconds * 1000.0f);
}

} // namespace

std::string XmlElement::readText(const char* attributeName) const
{
    const char* text = findAttribute(attributeName);
    // An absent attribute and one with an empty value look the same to the caller. The null check
    // is needed because a std::string must not be built from a null pointer.
    return text ? text : "";
}

bool XmlElement::readInt(const char* attributeName, std::int32_t& out, std::int32_t defaultValue) const
{
    const char* text = findAttribute(attributeName);
    out = text ? parseInt32(text) : defaultValue;
    return text != nullptr;
}

bool XmlElement::readUnsigned(const char* attributeName, std::uint32_t& out, std::uint32_t defaultValue) const
{
    const char* text = findAttribute(attributeName);
    out = text ? parseUnsigned32(text) : defaultValue;
    return text != nullptr;
}

bool XmlElement::readFloat(const char* attributeName, float& out, float defaultValue) const
{
    const char* text = findAttribute(attributeName);
    out = text ? textToFloat(text) : defaultValue;
    return text != nullptr;
}

bool XmlElement::readDegrees(const char* attributeName, float& out, float defaultDegrees) const
{
    const char* text = findAttribute(attributeName);
    // The default takes the same conversion as the text, so a default of 90 and the text "90" both
    // give about 1.5708.
    out = degreesToRadians(text ? textToFloat(text) : defaultDegrees);
    return text != nullptr;
}

bool XmlElement::readMilliseconds(const char* attributeName, std::uint32_t& out,
                                  std::uint32_t defaultMilliseconds) const
{
    const char* text = findAttribute(attributeName);
    // Only the text is scaled: "1.5" becomes 1500, while a default of 1500 is stored as it is.
    out = text ? secondsToMilliseconds(textToFloat(text)) : defaultMilliseconds;
    return text != nullptr;
}

bool XmlElement::readByteFraction(const char* attributeName, float& out, std::uint8_t defaultByte) const
{
    const char* text = findAttribute(attributeName);
    // Larger numbers wrap instead of saturating: "300" keeps 300 - 256 = 44, which gives about
    // 0.173, and "256" gives 0.
    std::uint8_t byte = text ? static_cast<std::uint8_t>(parseUnsigned32(text) & 0xFFu) : defaultByte;
    out = static_cast<float>(byte / 255.0);
    return text != nullptr;
}

bool XmlElement::readDirection(float& out, float defaultAngle) const
{
    const char* text = findAttribute("direction");
    if (!text) {
        out = defaultAngle;
        return false;
    }
    struct Direction {
        const char* name;
        float radians;
    };
    static constexpr Direction kDirections[] = {
        {"up", 0.0f}, {"right", 1.5707964f}, {"down", 3.1415927f}, {"left", 4.712389f}};
    // Set before the search, so that a word outside the table leaves 0, the same as "up", and not
    // defaultAngle. The comparison is exact, so "Right" also ends as 0.
    out = 0.0f;
    for (const Direction& direction : kDirections)
        if (std::strcmp(text, direction.name) == 0)
            out = direction.radians;
    return true;
}

bool XmlElement::readEasing(EasingFunction& out, EasingFunction defaultCurve) const
{
    const char* text = findAttribute("easing");
    if (!text) {
        out = defaultCurve;
        return false;
    }
    // The default curve plays no part once the attribute exists: "Linear", with its capital,
    // selects easeInOut.
    if (std::strcmp(text, "linear") == 0)
        out = easeLinear;
    else if (std::strcmp(text, "in") == 0)
        out = easeIn;
    else if (std::strcmp(text, "out") == 0)
        out = easeOut;
    else
        out = easeInOut;
    return true;
}

} // namespace kesto
