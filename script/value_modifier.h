#pragma once

#include <cstdint>

namespace kesto {

// What a numeric argument does to the current value c with its operand x; the
// prefix of the text chooses it. A leading "-" always subtracts: the negative
// absolute value is written "=-".
enum ModifierOperation : int {
    kModifierSet = 0,             // "=" or no prefix: x
    kModifierSetNegated = 1,      // "=-": -x
    kModifierAdd = 2,             // "+": c + x
    kModifierSubtract = 3,        // "-": c - x
    kModifierMultiply = 4,        // "*": c * x
    kModifierMultiplyNegated = 5, // "*-": c * -x
    kModifierDivide = 6,          // "/": c / x
    kModifierDivideNegated = 7,   // "/-": c / -x
    kModifierKeep = 8,            // empty text or no attribute: c
};

// A numeric argument with a float operand.
class ValueModifier {
public:
    // A null or empty text keeps the value. The operand after the prefix must
    // be a number as a whole; when it is not, the modifier keeps the value and
    // the answer is false.
    bool parse(const char* text);
    // Computed in single precision.
    float apply(float current) const;
    // The prefix of the operation ("=", "=-", "+", "-", "*", "*-", "/", "/-"),
    // " " for keeping the value.
    const char* operatorText() const;

    int operation = kModifierKeep;
    float operand = 0.0f;
};

// A numeric argument with a signed 32-bit operand.
class IntValueModifier {
public:
    // As ValueModifier::parse, the operand a whole 32-bit integer.
    bool parse(const char* text);
    // In unsigned 32-bit arithmetic: sums and products wrap around, division
    // is unsigned (so "/-" divides by the unsigned image of -x). A division by
    // 0 keeps the current value.
    std::uint32_t apply(std::uint32_t current) const;
    // apply on a byte, the result read as signed and clamped to 0..255.
    std::uint8_t applyByte(std::uint8_t current) const;
    // The operation computed exactly and clamped to 0..4294967295, so that
    // subtracting 5 from 3 gives 0. A division by 0 keeps the current value.
    std::uint32_t applyUnsigned(std::uint32_t current) const;

    int operation = kModifierKeep;
    std::int32_t operand = 0;
};

// Applies a float modifier to an item count in extended precision, truncates
// toward zero and clamps to 0..4294967295. A division by 0 keeps the count.
std::uint32_t applyCountModifier(const ValueModifier& modifier, std::uint32_t count);

} // namespace kesto
