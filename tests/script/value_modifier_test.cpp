/*
 * Checks modifiers written as text, an optional operator followed by a number, which are parsed
 * once and then applied to a current value. ValueModifier works in floats and IntValueModifier in
 * 32-bit integers that wrap or clamp depending on the apply method called. Text that fails to
 * parse leaves the modifier at kModifierKeep, so applying it without looking at the parse result
 * changes nothing.
 */
#include "script/value_modifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kesto {
namespace {

TEST(ValueModifier, PrefixesChooseTheOperation)
{
    struct Case {
        const char* text;
        float current;
        float result;
        const char* operatorText;
    };
    // A leading minus is the operator, so "-5" subtracts and setting a negative value needs "=-5".
    // In "--5" the second minus belongs to the operand: 10 - (-5) = 15. The operator text includes
    // the operand's minus for =, * and /, but not for subtraction. Empty text keeps the value and
    // shows a blank.
    const Case cases[] = {
        {"5", 10, 5, "="},       {"=5", 10, 5, "="},       {"=-5", 10, -5, "=-"},   {"+2.5", 10, 12.5f, "+"},
        {"-5", 10, 5, "-"},      {"*-2", 3, -6, "*-"},     {"*0.5", 3, 1.5f, "*"},  {"/-2", 3, -1.5f, "/-"},
        {"/4", 3, 0.75f, "/"},   {"", 10, 10, " "},        {"--5", 10, 15, "-"},    {"1e1", 0, 10, "="},
    };
    for (const Case& c : cases) {
        ValueModifier modifier;
        EXPECT_TRUE(modifier.parse(c.text)) << c.text;
        EXPECT_EQ(modifier.apply(c.current), c.result) << c.text;
        EXPECT_STREQ(modifier.operatorText(), c.operatorText) << c.text;
    }
    // A null text, like an empty one, is a valid request to keep the value, unlike the malformed
    // texts in the next test.
    ValueModifier absent;
    EXPECT_TRUE(absent.parse(nullptr));
    EXPECT_EQ(absent.operation, kModifierKeep);
    EXPECT_EQ(absent.apply(7.0f), 7.0f);
}

TEST(ValueModifier, AnOperandThatIsNoNumberKeepsTheValue)
{
    // These fail for different reasons: an operator without a number, text after the number, a
    // blank before it, and 1e99, which is beyond the range of a float.
    for (const char* text : {"abc", "+", "*-", "5px", " 5", "=", "1e99"}) {
        ValueModifier modifier;
        EXPECT_FALSE(modifier.parse(text)) << text;
        EXPECT_EQ(modifier.operation, kModifierKeep) << text;
        EXPECT_EQ(modifier.apply(3.0f), 3.0f) << text;
        IntValueModifier integer;
        EXPECT_FALSE(integer.parse(text)) << text;
        EXPECT_EQ(integer.apply(3u), 3u) << text;
    }
    IntValueModifier fraction;
    EXPECT_FALSE(fraction.parse("2.5")) << "an integer operand must be whole";
}

TEST(IntValueModifier, ArithmeticWrapsAndDividesUnsigned)
{
    struct Case {
        const char* text;
        std::uint32_t current;
        std::uint32_t result;
    };
    // Results are taken modulo 2^32: 10 - 20 gives 0xFFFFFFF6, and 0x80000000 * 3 is 0x180000000,
    // whose low 32 bits are 0x80000000 again. For division -1 counts as 4294967295, so 100 / -1 is
    // 0. Division by zero keeps the value.
    const Case cases[] = {
        {"-20", 10, 0xFFFFFFF6u},
        {"+1", 0xFFFFFFFFu, 0},
        {"*3", 0x80000000u, 0x80000000u},
        {"=-1", 5, 0xFFFFFFFFu},
        {"/-1", 100, 0},
        {"/3", 100, 33},
        {"/0", 100, 100},
        {"/-0", 100, 100},
        {"*-1", 5, 0xFFFFFFFBu},
        {"", 42, 42},
    };
    for (const Case& c : cases) {
        IntValueModifier modifier;
        EXPECT_TRUE(modifier.parse(c.text)) << c.text;
        EXPECT_EQ(modifier.apply(c.current), c.result) << c.text;
    }
}

TEST(IntValueModifier, BytesAndUnsignedValuesClamp)
{
    struct Case {
        const char* text;
        std::uint32_t current;
        std::uint8_t byte;
        std::uint32_t unsignedValue;
    };
    // Here the result is clamped to the target's range instead of wrapping: 200 + 100 gives 255 as
    // a byte and 300 as an unsigned value, and 10 - 250 gives 0 for both.
    const Case cases[] = {
        {"+100", 200, 255, 300},
        {"-250", 10, 0, 0},
        {"*2", 200, 255, 400},
        {"=-5", 9, 0, 0},
        {"/-2", 200, 0, 0},
        {"/0", 200, 200, 200},
        {"*-1", 3, 0, 0},
        {"-5", 3, 0, 0},
        {"+5", 4294967294u, 3, 4294967295u},
        {"*2", 3000000000u, 0, 4294967295u},
        {"", 77, 77, 77},
    };
    for (const Case& c : cases) {
        IntValueModifier modifier;
        modifier.parse(c.text);
        // Rows whose current value does not fit a byte skip this check, so their byte column is
        // not compared.
        if (c.current <= 255) {
            EXPECT_EQ(modifier.applyByte(static_cast<std::uint8_t>(c.current)), c.byte) << c.text;
        }
        EXPECT_EQ(modifier.applyUnsigned(c.current), c.unsignedValue) << c.text;
    }
}

TEST(ValueModifier, CountsAreComputedExactlyAndClamped)
{
    struct Case {
        const char* text;
        std::uint32_t count;
        std::uint32_t result;
    };
    // The fraction is cut off, not rounded: 1 + 1.9 gives 2 and 7 * 0.5 gives 3. Doubling
    // 3000000000 exceeds 32 bits and stops at 4294967295. Dividing by zero keeps the count.
    const Case cases[] = {
        {"*2", 3000000000u, 4294967295u},
        {"-20", 10, 0},
        {"+1.9", 1, 2},
        {"/0", 5, 5},
        {"/-0", 5, 5},
        {"/0", 0, 0},
        {"=-3", 8, 0},
        {"", 12345, 12345},
        {"*0.5", 7, 3},
    };
    for (const Case& c : cases) {
        ValueModifier modifier;
        modifier.parse(c.text);
        EXPECT_EQ(applyCountModifier(modifier, c.count), c.result) << c.text;
    }
}

} // namespace
} // namespace kesto
