/*
 * Turns XML attributes and alignment words into the flag bits and numbers that text layout reads,
 * with one table row for each style and one shared routine for both alignment axes.
 */
#include "platform/text/text_style.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"

namespace kesto {
namespace {

struct StyleAttribute {
    const char* name;
    TextStyleFlags bit;
};

constexpr StyleAttribute kStyleAttributes[] = {
    {"strike_through", kStyleStrikeThrough},
    {"underline", kStyleUnderline},
    {"multiline", kStyleMultiLine},
    {"invert", kStyleInvert},
};

// Looks at the first letter only; start and end are upper-case letters, and adding 'a' - 'A' gives
// their lower-case forms, so 'L' also accepts 'l'.
int parseAlignment(const char* text, int defaultAlignment, char start, char end)
{
    if (!text || text[0] == '\0')
        return defaultAlignment;
    char letter = text[0];
    if (letter == start || letter == start + ('a' - 'A'))
        return kAlignStart;
    if (letter == end || letter == end + ('a' - 'A'))
        return kAlignEnd;
    return kAlignCentre;
}

} // namespace

TextStyleFlags parseTextStyle(const XmlElement& element)
{
    // The shared table also reads "multiline", so its bit is masked out here.
    return parseTextStyleFlags(0, element) & ~kStyleMultiLine;
}

TextStyleFlags parseTextStyleFlags(TextStyleFlags defaults, const XmlElement& element)
{
    TextStyleFlags flags = defaults;
    for (const StyleAttribute& attribute : kStyleAttributes) {
        // The default bit is passed as the fallback, so an absent attribute writes back the value
        // it had.
        bool on = getBoolAttribute(&element, attribute.name, (defaults & attribute.bit) != 0);
        flags = on ? flags | attribute.bit : flags & ~attribute.bit;
    }
    return flags;
}

int parseHorizontalAlignment(const char* text, int defaultAlignment)
{
    return parseAlignment(text, defaultAlignment, 'L', 'R');
}

int parseVerticalAlignment(const char* text, int defaultAlignment)
{
    return parseAlignment(text, defaultAlignment, 'T', 'B');
}

} // namespace kesto
