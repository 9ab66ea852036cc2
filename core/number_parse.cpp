/*
 * Converts attribute text to numbers along two paths. Integers go through readLeadingNumber, which
 * gathers a sign and a capped magnitude that each caller fits to its own range; floating point
 * goes to strtod_l with a fixed C locale. The whole-text readers write to value only on success,
 * so a caller's default survives a refusal.
 */
#include "core/number_parse.h"

#include "core/float_convert.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace kesto {
namespace {

bool isCBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The sign and magnitude of a leading decimal number, the magnitude held at
// most one past 2^32 so that every overflow is still seen as one.
struct LeadingNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

LeadingNumber readLeadingNumber(const char* text)
{
    LeadingNumber number;
    if (!text)
        return number;
    while (isCBlank(*text))
        ++text;
    if (*text == '+' || *text == '-')
        number.negative = *text++ == '-';
    constexpr std::uint64_t kCap = (std::uint64_t{1} << 32) + 1;
    for (; isDigit(*text); ++text) {
        number.magnitude = number.magnitude * 10 + static_cast<std::uint64_t>(*text - '0');
        // Capping after each digit keeps the next product near 10 x 2^32, so 64 bits suffice
        // however many digits follow.
        if (number.magnitude > kCap)
            number.magnitude = kCap;
    }
    return number;
}

locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

std::int32_t parseInt32(const char* text)
{
    LeadingNumber number = readLeadingNumber(text);
    // The limit is tested before negating because 2147483648 does not fit an int32; "-2147483648"
    // takes the INT32_MIN branch.
    if (number.negative)
        return number.magnitude >= 0x80000000u ? INT32_MIN : -static_cast<std::int32_t>(number.magnitude);
    return number.magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(number.magnitude);
}

std::uint32_t parseUnsigned32(const char* text)
{
    LeadingNumber number = readLeadingNumber(text);
    if (number.magnitude > UINT32_MAX)
        return UINT32_MAX;
    auto value = static_cast<std::uint32_t>(number.magnitude);
    // Unsigned subtraction gives the wrap without signed overflow: "-4294967295" becomes 1.
    return number.negative ? 0u - value : value;
}

double parseDouble(const char* text)
{
    if (!text)
        return 0.0;
    return strtod_l(text, nullptr, cLocale());
}

bool parseWholeInt32(const char* text, std::int32_t& value)
{
    if (!text)
        return false;
    const char* digits = text + (*text == '+' || *text == '-' ? 1 : 0);
    if (!isDigit(*digits))
        return false;
    for (const char* c = digits; *c; ++c)
        if (!isDigit(*c))
            return false;
    LeadingNumber number = readLeadingNumber(text);
    // The cap in readLeadingNumber lies above both limits, so a number with too many digits is
    // refused here instead of being saturated by parseInt32.
    std::uint64_t limit = number.negative ? 0x80000000u : 0x7FFFFFFFu;
    if (number.magnitude > limit)
        return false;
    value = parseInt32(text);
    return true;
}

bool parseWholeFloat(const char* text, float& value)
{
    if (!text)
        return false;
    const char* body = text + (*text == '+' || *text == '-' ? 1 : 0);
    // strtod alone would also take leading blanks, a second sign and
    // hexadecimal forms; none of them is a number here.
    if (!isDigit(*body) && *body != '.' && *body != 'i' && *body != 'I' && *body != 'n' && *body != 'N')
        return false;
    if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return false;
    char* end = nullptr;
    double number = strtod_l(text, &end, cLocale());
    // The end pointer stops at the first unused character, which refuses "1.5x"; for "." nothing
    // is converted and it stays at the start.
    if (end == text || *end != '\0')
        return false;
    if (std::isfinite(number) && std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = doubleToFloat(number);
    return true;
}

} // namespace kesto
