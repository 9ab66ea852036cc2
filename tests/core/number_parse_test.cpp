/*
 * Checks how text becomes numbers: integer readers that take the leading part of a text and clamp
 * what overflows, whole-text parsers that fail on leftovers, and a double reader that follows the
 * C conversion. The table feeds both integer readers the same text, so their answers can be
 * compared row by row. The last test switches the process to a comma locale and expects the dot to
 * stay the separator.
 */
#include "core/number_parse.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kesto {
namespace {

TEST(NumberParse, LeadingIntegersReadLikeA32BitCLibrary)
{
    struct Case {
        const char* text;
        std::int32_t signedValue;
        std::uint32_t unsignedValue;
    };
    // For the unsigned reader a minus sign negates modulo 2^32: -7 gives 4294967296 - 7 =
    // 4294967289, and -4294967295 gives 1. Digits beyond 4294967295 give 4294967295 with either
    // sign. The signed reader clamps to the nearer end of its range.
    const Case cases[] = {
        {"42", 42, 42u},
        {"  \t-7 apples", -7, 4294967289u},
        {"+15", 15, 15u},
        {"", 0, 0u},
        {"abc", 0, 0u},
        {"- 5", 0, 0u},
        {"2147483647", INT32_MAX, 2147483647u},
        {"2147483648", INT32_MAX, 2147483648u},
        {"-2147483648", INT32_MIN, 2147483648u},
        {"-2147483649", INT32_MIN, 2147483647u},
        {"4294967295", INT32_MAX, 4294967295u},
        {"4294967296", INT32_MAX, 4294967295u},
        {"-4294967295", INT32_MIN, 1u},
        {"-4294967296", INT32_MIN, 4294967295u},
        {"000000000000000000009", 9, 9u},
        {"99999999999999999999999", INT32_MAX, 4294967295u},
        {"12.9", 12, 12u},
        {"0x10", 0, 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInt32(c.text), c.signedValue) << c.text;
        EXPECT_EQ(parseUnsigned32(c.text), c.unsignedValue) << c.text;
    }
}

TEST(NumberParse, WholeTextConversionsRejectAnythingButANumber)
{
    std::int32_t i = 0;
    EXPECT_TRUE(parseWholeInt32("-20", i));
    EXPECT_EQ(i, -20);
    EXPECT_TRUE(parseWholeInt32("+2147483647", i));
    EXPECT_TRUE(parseWholeInt32("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    // 2147483648 is one past INT32_MAX: overflow is a failure here, where parseInt32 clamps it.
    for (const char* bad : {"", "-", "2147483648", "1.5", " 1", "1 ", "x", "--1", "0x1"})
        EXPECT_FALSE(parseWholeInt32(bad, i)) << bad;

    float f = 0;
    EXPECT_TRUE(parseWholeFloat("2.5", f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(parseWholeFloat("-.5e1", f));
    EXPECT_EQ(f, -5.0f);
    EXPECT_TRUE(parseWholeFloat("inf", f));
    EXPECT_TRUE(std::isinf(f));
    // 1e39 lies above the largest float, about 3.4e38, and is refused although inf is accepted.
    // 0x10 is refused too, while parseDouble reads it as 16.
    for (const char* bad : {"", "-", "1.5x", " 1", "1 ", "0x10", "1e39", "--1", "+-1", "abc"})
        EXPECT_FALSE(parseWholeFloat(bad, f)) << bad;
}

TEST(NumberParse, FloatsFollowTheCConversion)
{
    EXPECT_EQ(parseDouble(" 1.25xyz"), 1.25);
    EXPECT_EQ(parseDouble("-3e2"), -300.0);
    EXPECT_EQ(parseDouble("0x10"), 16.0);
    EXPECT_EQ(parseDouble("words"), 0.0);
    EXPECT_TRUE(std::isinf(parseDouble("1e999")));
}

TEST(NumberParse, TheCLocaleOfTheProgramDoesNotMatter)
{
    // A locale whose decimal separator is a comma, built for this test.
    test::TempFolder folder;
    std::string build = "localedef -i de_DE -f UTF-8 " + folder.pathOf("de_DE.UTF-8") + " >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0)
        GTEST_SKIP() << "no locale definitions to build a comma locale from";
    // The C library looks for locales in LOCPATH, so this has to come before setlocale.
    setenv("LOCPATH", folder.path().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the locale is in effect";

    EXPECT_EQ(parseDouble("1.5"), 1.5);
    float f = 0;
    EXPECT_TRUE(parseWholeFloat("2.25", f));
    EXPECT_EQ(f, 2.25f);
    EXPECT_FALSE(parseWholeFloat("2,25", f));
    // The locale belongs to the whole process, so it is put back for tests that run later.
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace kesto
