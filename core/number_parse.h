#pragma once

// Number conversions of attribute texts. None depends on the C locale.
//
// The leading-number readers convert as the C library of a 32-bit program
// does: leading blanks, an optional sign, then decimal digits up to the first
// other character; no digits gives 0. The whole-text readers accept a number
// only when it fills the text exactly.

#include <cstdint>

namespace kesto {

// Signed 32-bit: out-of-range values saturate at the int limits.
inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::int32_t parseInt32(const char* text);
// Unsigned 32-bit: a negative number wraps modulo 2^32 ("-1" is 4294967295),
// a magnitude beyond 4294967295 saturates at 4294967295 whatever the sign.
// Every unsigned attribute is read through this one function.
std::uint32_t parseUnsigned32(const char* text);
// Decimal or hexadecimal floating point, "inf" and "nan"; values beyond the
// range of a double give infinity.
double parseDouble(const char* text);

// Whole-text conversions: an optional sign and digits only, within range.
bool parseWholeInt32(const char* text, std::int32_t& value);
// An optional sign and a decimal float ("1", "-2.5", ".5", "1e3", "inf",
// "nan") whose value fits a float; no blanks, no hexadecimal.
bool parseWholeFloat(const char* text, float& value);

} // namespace kesto
