#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

// The answers of the cognitive tests come from the names of the sprites the
// subject touches, and are kept as lists of single digits.
using DigitList = std::vector<std::uint32_t>;

// The last character of the text that is "1" to "9", as a number; 0 when there
// is none ("0" never counts, so "digit_10" gives 1).
std::uint32_t nameDigit(std::string_view text);
// The decimal number that starts at the first digit of the text; 0 without a
// digit. Larger numbers wrap modulo 2^32.
std::uint32_t nameNumber(std::string_view text);

// The digits joined by "-": "3-1-4"; empty for an empty list.
std::string formatDigitList(const DigitList& digits);
// Every character "0" to "9" of the text, in order, one digit each; other
// characters are skipped.
DigitList parseDigitList(std::u16string_view text);

} // namespace kesto
