#pragma once

#include <cstdint>
#include <string>

namespace kesto {

class StringSprite;

// Appends the decimal digits of the value with leading zeros up to at least
// minDigits digits (0 and 1 add none).
void appendPaddedNumber(std::u16string& text, std::uint32_t value, unsigned minDigits);
// Appends the decimal digits of the value with the separator between groups
// of groupSize digits counted from the right; a group size of 0 makes no groups.
void appendGroupedNumber(std::u16string& text, std::uint32_t value, const std::u16string& separator,
                         unsigned groupSize);
// Makes the value the text the sprite shows after its entry: in groups when
// groupSize is not 0, else padded to minDigits.
void setNumberText(unsigned groupSize, StringSprite* sprite, std::uint32_t value, const std::u16string& separator,
                   unsigned minDigits);

} // namespace kesto
