#include "scene/script/number_text.h"

#include "scene/sprites/string_sprite.h"

namespace kesto {
namespace {

// The decimal digits of the value, most significant first.
std::u16string digitsOf(std::uint32_t value)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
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
        std::size_t left = digits.size() - i;
        if (i != 0 && groupSize != 0 && left % groupSize == 0)
            text += separator;
        text += digits[i];
    }
}

void setNumberText(unsigned groupSize, StringSprite* sprite, std::uint32_t value, const std::u16string& separator,
                   unsigned minDigits)
{
    if (!sprite)
        return;
    sprite->suffix.clear();
    sprite->suffixKey.clear();
    if (groupSize != 0)
        appendGroupedNumber(sprite->suffix, value, separator, groupSize);
    else
        appendPaddedNumber(sprite->suffix, value, minDigits);
    sprite->dirty = true;
}

} // namespace kesto
