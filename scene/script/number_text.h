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
// Appends a signed value: a minus sign when the written value is below 0,
// then the magnitude's whole part in groups of three digits, and with
// maxDecimals other than 0 a "." and up to that many rounded decimals with
// their trailing zeros dropped. With maxDecimals 0 the value is truncated
// toward zero. Magnitudes beyond 32 bits are written as the largest 32-bit
// number; a value that is not a number is 0.
void appendSignedNumber(std::u16string& text, double value, const std::u16string& separator, unsigned maxDecimals);
// Makes the text the literal prefix (or suffix) of the sprite, clearing that
// side's string-table key; the text is laid out again only when it changed.
void setPrefixText(StringSprite* sprite, const std::u16string& text);
void setSuffixText(StringSprite* sprite, const std::u16string& text);
// Makes the value the text the sprite shows after its entry: in groups when
// groupSize is not 0, else padded to minDigits.
void setNumberText(unsigned groupSize, StringSprite* sprite, std::uint32_t value, const std::u16string& separator,
                   unsigned minDigits);

} // namespace kesto
