/*
 * Parses short texts such as "*2" or "=-5" into an operation and an operand, and applies them to a
 * current value. The float and integer classes share parseModifier and applyOperation, and differ
 * in the number conversion and the arithmetic type. Results out of range depend on the method:
 * IntValueModifier::apply wraps around, while applyByte, applyUnsigned and applyCountModifier
 * clamp.
 */
#include "script/value_modifier.h"

#include "core/number_parse.h"

#include <algorithm>
#include <type_traits>

namespace kesto {
namespace {

// The operation a text's prefix chooses; answers where the operand starts.
const char* parsePrefix(const char* text, int& operation)
{
    // The caller has ruled out an empty text, so index 1 is at worst the terminator.
    bool negated = text[1] == '-';
    switch (text[0]) {
    case '+':
        operation = kModifierAdd;
        return text + 1;
    // A leading minus subtracts: "-5" takes 5 away, and setting to minus 5 is written "=-5". A
    // second sign is not looked at here, so "+-3" leaves "-3" to the conversion.
    case '-':
        operation = kModifierSubtract;
        return text + 1;
    case '*':
        operation = negated ? kModifierMultiplyNegated : kModifierMultiply;
        return text + (negated ? 2 : 1);
    case '/':
        operation = negated ? kModifierDivideNegated : kModifierDivide;
        return text + (negated ? 2 : 1);
    case '=':
        operation = negated ? kModifierSetNegated : kModifierSet;
        return text + (negated ? 2 : 1);
    default:
        operation = kModifierSet;
        return text;
    }
}

// Parses the prefix and the operand with the conversion of the operand type;
// a text whose operand is not a number keeps the value.
template <class Operand, class Convert>
bool parseModifier(const char* text, int& operation, Operand& operand, Convert convert)
{
    operation = kModifierKeep;
    operand = Operand{};
    if (!text || !*text)
        return true;
    int parsed = kModifierKeep;
    Operand value{};
    // The outputs already hold a keep and change only after the conversion succeeds, so "*x"
    // answers false and leaves no half-set operation.
    if (!convert(parsePrefix(text, parsed), value))
        return false;
    operation = parsed;
    operand = value;
    return true;
}

// The table of operations in the arithmetic of T. Integer divisions by 0 keep
// the current value; unsigned arithmetic wraps around.
template <class T>
T applyOperation(int operation, T current, T operand)
{
    auto divide = [current](T divisor) {
        if constexpr (std::is_integral_v<T>)
            return divisor ? static_cast<T>(current / divisor) : current;
        else
            return current / divisor;
    };
    switch (operation) {
    case kModifierSet:
        return operand;
    case kModifierSetNegated:
        return -operand;
    case kModifierAdd:
        return current + operand;
    case kModifierSubtract:
        return current - operand;
    case kModifierMultiply:
        return current * operand;
    case kModifierMultiplyNegated:
        return current * -operand;
    case kModifierDivide:
        return divide(operand);
    case kModifierDivideNegated:
        return divide(-operand);
    default:
        return current;
    }
}

} // namespace

bool ValueModifier::parse(const char* text)
{
    return parseModifier(text, operation, operand, parseWholeFloat);
}

float ValueModifier::apply(float current) const
{
    return applyOperation(operation, current, operand);
}

const char* ValueModifier::operatorText() const
{
    static constexpr const char* kTexts[] = {"=", "=-", "+", "-", "*", "*-", "/", "/-"};
    // The operation is the index, so the texts must stay in the order of the enumeration. A
    // negated operator carries the minus itself: "*-2" is kept as operand 2 and written as "*-"
    // and 2.
    return operation >= kModifierSet && operation < kModifierKeep ? kTexts[operation] : " ";
}

bool IntValueModifier::parse(const char* text)
{
    return parseModifier(text, operation, operand, parseWholeInt32);
}

std::uint32_t IntValueModifier::apply(std::uint32_t current) const
{
    // A negative operand still works through the wrap: -3 becomes 4294967293, and adding it to 10
    // gives 7.
    return applyOperation(operation, current, static_cast<std::uint32_t>(operand));
}

std::uint8_t IntValueModifier::applyByte(std::uint8_t current) const
{
    // Reading the wrapped result as signed recovers values below 0: 5 - 8 gives 4294967293, which
    // is -3 and clamps to 0, while 200 + 100 clamps to 255.
    auto result = static_cast<std::int32_t>(apply(current));
    return static_cast<std::uint8_t>(std::clamp(result, 0, 255));
}

std::uint32_t IntValueModifier::applyUnsigned(std::uint32_t current) const
{
    // The 64-bit arithmetic keeps the true result for the clamp: 5 - 8 is -3 and gives 0, and
    // 4294967295 + 1 stays at the maximum.
    std::int64_t result = applyOperation<std::int64_t>(operation, current, operand);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(result, 0, UINT32_MAX));
}

std::uint32_t applyCountModifier(const ValueModifier& modifier, std::uint32_t count)
{
    // As in integer arithmetic, a division by 0 keeps the count.
    bool divides = modifier.operation == kModifierDivide || modifier.operation == kModifierDivideNegated;
    // Without this, dividing a positive count by 0 would give an infinity and so the maximum
    // count.
    if (divides && modifier.operand == 0.0f)
        return count;
    long double result = applyOperation<long double>(modifier.operation, count, modifier.operand);
    // NaN and everything below 1 give 0.
    if (!(result >= 1.0L))
        return 0;
    // The limit is tested before the cast, because converting a value too large for the type is
    // undefined. Below it the fraction is dropped: 3 times 0.5 gives 1.
    if (result >= 4294967295.0L)
        return UINT32_MAX;
    return static_cast<std::uint32_t>(result);
}

} // namespace kesto
