#pragma once

#include "script/value_modifier.h"

namespace kesto {

// A value modifier written in percent: the operand of a set, a negated set,
// a sum or a difference is taken in hundredths (x 0.01), while factors and
// divisors are plain numbers ("*2" doubles). A null or empty text keeps the
// value.
ValueModifier readPercentModifier(const char* text);

} // namespace kesto
