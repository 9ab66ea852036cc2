/*
 * Reads a colour from an XML element in one of two ways, both driven by the same channel table.
 * With a name, the expression is evaluated and looked up in the game data, and the channel texts
 * act as modifiers on that colour's bytes. Without one, the same texts are parsed as plain
 * numbers.
 */
#include "scene/containers/color_attribute.h"

#include "core/number_parse.h"
#include "core/xml_element.h"
#include "scene/containers/game_data.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

namespace kesto {
namespace {

// The four channels of a colour: attribute and bit position in 0xAARRGGBB.
struct Channel {
    const char* name;
    int shift;
};
constexpr Channel kChannels[] = {{"red", 16}, {"green", 8}, {"blue", 0}, {"alpha", 24}};

} // namespace

std::uint32_t readColor(const XmlElement& element, const char* attributeName, const Context& context,
                        std::uint32_t defaultColor)
{
    const char* name = element.findAttribute(attributeName);
    if (name && *name) {
        std::uint32_t color = GameData::instance()->namedColors[NameExpression(name).evaluate(context)];
        for (const Channel& channel : kChannels) {
            const char* text = element.findAttribute(channel.name);
            if (!text || !*text)
                continue;
            IntValueModifier modifier;
            modifier.parse(text);
            auto byte = static_cast<std::uint8_t>(color >> channel.shift);
            // Only this channel's eight bits are replaced; the next channel works on the updated
            // colour.
            color = (color & ~(0xFFu << channel.shift)) | (std::uint32_t{modifier.applyByte(byte)} << channel.shift);
        }
        return color;
    }

    bool any = false;
    std::uint32_t color = 0;
    for (const Channel& channel : kChannels) {
        const char* text = element.findAttribute(channel.name);
        std::uint32_t byte = channel.shift == 24 ? 255u : 0u;
        // Presence alone counts here, so even an empty text rules out the default colour. With
        // red="128" as the only attribute the result is 0xFF800000.
        if (text) {
            any = true;
            // Only the low byte is kept: a parsed 300 becomes 44.
            byte = parseUnsigned32(text) & 0xFFu;
        }
        color |= byte << channel.shift;
    }
    return any ? color : defaultColor;
}

} // namespace kesto
