/*
 * Turns numbers into UTF-16 text and puts text into the literal prefix and suffix of string
 * sprites. The formatters append to the caller's string and leave what it already holds; the
 * signed one uses the grouped one for its whole part and the padded one for its decimals. The
 * sprite functions ignore a null sprite and set its dirty flag when they write.
 */
#include "scene/script/number_text.h"

#include "scene/sprites/string_sprite.h"

#include <cmath>
#include <limits>

namespace kesto {
namespace {

// The decimal digits of the value, most significant first.
std::u16string digitsOf(std::uint32_t value)
{
    std::u16string digits;
    // The body runs before the test so that 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

// Replaces one literal of the sprite; a changed text marks it for layout.
void replaceLiteral(StringSprite* sprite, std::u16string& literal, std::string& key, const std::u16string& text)
{
    // A key that is still set counts as a change even when the literal matches, because it has to
    // be cleared.
    if (literal == text && key.empty())
        return;
    literal = text;
    key.clear();
    sprite->dirty = true;
}

} // namespace

void appendPaddedNumber(std::u16string& text, std::uint32_t value, unsigned minDigits)
{
    std::u16string digits = digitsOf(value);
    if (digits.size() < minDigits)
        text.append(minDigits - digits.size(), u'0');
    text += digits;
}

void appendGroupedNumber(std::u16string& text, std::uint32_t value, const std::u16string& separator,
                         unsigned groupSize)
{
    std::u16string digits = digitsOf(value);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits from this one to the end. For 1234567 in groups of 3 it is 6 at the 2
        // and 3 at the 5, giving 1,234,567 with a comma. The test of i keeps 123456 from starting
        // with a separator, and the test of groupSize must come before the remainder, which would
        // divide by zero.
        std::size_t left = digits.size() - i;
        if (i != 0 && groupSize != 0 && left % groupSize == 0)
            text += separator;
        text += digits[i];
    }
}

void appendSignedNumber(std::u16string& text, double value, const std::u16string& separator, unsigned maxDecimals)
{
    // This and the cap below keep the casts to 32 bits defined; infinities end at the cap.
    if (std::isnan(value))
        value = 0.0;
    double scale = std::pow(10.0, maxDecimals);
    // Rounding before the split lets a carry reach the whole part: 1.96 with one decimal becomes
    // 2.0 and is written "2".
    double magnitude = maxDecimals == 0 ? std::trunc(std::fabs(value)) : std::round(std::fabs(value) * scale) / scale;
    constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
    if (magnitude > kLargest)
        magnitude = kLargest;
    auto whole = static_cast<std::uint32_t>(magnitude);
    // Hundredths and finer, taken from the rounded value so 2.7 stays 2.7.
    auto fraction = static_cast<std::uint32_t>(std::round((magnitude - whole) * scale));
    // The sign is decided on the rounded digits, so -0.04 with one decimal gives "0" and not "-0".
    if (value < 0.0 && (whole != 0 || fraction != 0))
        text += u'-';
    appendGroupedNumber(text, whole, separator, 3);
    if (fraction == 0)
        return;
    std::u16string decimals;
    // Padding restores the zeros after the point: 2.05 with two decimals has the fraction 5, which
    // must become "05".
    appendPaddedNumber(decimals, fraction, maxDecimals);
    while (!decimals.empty() && decimals.back() == u'0')
        decimals.pop_back();
    text += u'.';
    text += decimals;
}

void setPrefixText(StringSprite* sprite, const std::u16string& text)
{
    if (sprite)
        replaceLiteral(sprite, sprite->prefix, sprite->prefixKey, text);
}

void setSuffixText(StringSprite* sprite, const std::u16string& text)
{
    if (sprite)
        replaceLiteral(sprite, sprite->suffix, sprite->suffixKey, text);
}

void setNumberText(unsigned groupSize, StringSprite* sprite, std::uint32_t value, const std::u16string& separator,
                   unsigned minDigits)
{
    if (!sprite)
        return;
    // The formatters append, so the old text has to go first. No comparison is made here: each
    // call marks the sprite dirty, even for the same number.
    sprite->suffix.clear();
    sprite->suffixKey.clear();
    if (groupSize != 0)
        appendGroupedNumber(sprite->suffix, value, separator, groupSize);
    else
        appendPaddedNumber(sprite->suffix, value, minDigits);
    sprite->dirty = true;
}

} // namespace kesto
