/*
 * Picks digits and numbers out of text and turns digit lists into "-" joined text and back,
 * keeping no state between calls.
 */
#include "state/cognitive_digits.h"

namespace kesto {

std::uint32_t nameDigit(std::string_view text)
{
    // Searching from the end makes the last digit win: "pos2_7b" skips "b" and gives 7 without
    // reaching the 2.
    for (auto at = text.rbegin(); at != text.rend(); ++at)
        if (*at >= '1' && *at <= '9')
            return static_cast<std::uint32_t>(*at - '0');
    return 0;
}

std::uint32_t nameNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] < '0' || text[at] > '9'))
        ++at;
    std::uint32_t number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        number = number * 10u + static_cast<std::uint32_t>(text[at] - '0');
    return number;
}

std::string formatDigitList(const DigitList& digits)
{
    std::string text;
    for (std::uint32_t digit : digits) {
        if (!text.empty())
            text += '-';
        text += std::to_string(digit);
    }
    return text;
}

DigitList parseDigitList(std::u16string_view text)
{
    DigitList digits;
    // Digits are never grouped, so "12-3" gives 1, 2, 3.
    for (char16_t unit : text)
        if (unit >= u'0' && unit <= u'9')
            digits.push_back(static_cast<std::uint32_t>(unit - u'0'));
    return digits;
}

} // namespace kesto
