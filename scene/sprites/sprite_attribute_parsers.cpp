/*
 * Turns XML attribute text into the integer codes for click mode, mask filter and blend mode. Each
 * parser settles null or empty text first, then compares whole keywords, and ends in a fixed
 * fallback code, so unknown text is never reported as an error.
 */
#include "scene/sprites/sprite_attribute_parsers.h"

#include "core/xml_element.h"

#include <cstring>

namespace kesto {
namespace {

bool isEmpty(const char* text)
{
    return !text || !*text;
}

} // namespace

int parseClickMode(const char* text)
{
    struct Keyword {
        const char* word;
        int mode;
    };
    static const Keyword kModes[] = {{"bounds", 1},    {"firstlast", 3}, {"first_last", 3}, {"first", 2},
                                     {"last", 4},      {"none", 5},      {"onion", 6},      {"pixel", 7},
                                     {"updown", 8}};
    // Has to come before the loop, because strcmp must not be given a null pointer.
    if (isEmpty(text))
        return 6;
    for (const Keyword& keyword : kModes)
        if (std::strcmp(text, keyword.word) == 0)
            return keyword.mode;
    return 6;
}

int parseMaskFilter(const char* text)
{
    if (isEmpty(text))
        return 1;
    if (std::strcmp(text, "1") == 0 || std::strcmp(text, "smooth") == 0)
        return 2;
    if (std::strcmp(text, "grow") == 0)
        return 3;
    return 0;
}

int parseBlendMode(const XmlElement* element)
{
    const char* text = element ? element->findAttribute("blend_mode") : nullptr;
    // A null element leaves text null, which the next test turns into 1.
    if (isEmpty(text) && element)
        text = element->findAttribute("render_mode");
    if (isEmpty(text) || std::strcmp(text, "normal") == 0)
        return 1;
    if (std::strcmp(text, "additive") == 0)
        return 2;
    return 3;
}

} // namespace kesto
