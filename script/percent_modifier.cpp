/*
 * Parses a modifier and scales set and additive operands to fractions, so "+50" adds 0.5 while
 * "*2" still doubles.
 */
#include "script/percent_modifier.h"

namespace kesto {

ValueModifier readPercentModifier(const char* text)
{
    ValueModifier modifier;
    modifier.parse(text);
    switch (modifier.operation) {
    case kModifierSet:
    case kModifierSetNegated:
    case kModifierAdd:
    case kModifierSubtract:
        modifier.operand *= 0.01f;
        break;
    default:
        break;
    }
    return modifier;
}

} // namespace kesto
