/*
 * Checks the wildcard matcher three ways: against a table of cases, against a slow matcher that
 * follows the rule literally, and on a pattern that would overwhelm plain backtracking. Matching
 * is case-sensitive, and a leading '!' inverts the result for the rest of the pattern.
 */
#include "core/matches_wildcard.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace kesto {
namespace {

TEST(MatchesWildcard, StarsQuestionMarksAndNegation)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // Once the text is used up only one star may remain: "a**" matches "ab", where the first star
    // meets the 'b', but not "a", where two stars are left over.
    const Case cases[] = {
        {"*", "", true},          {"*", "anything", true},  {"", "", true},          {"", "a", false},
        {"?", "", false},         {"?", "a", true},         {"?", "ab", false},      {"btn_??", "btn_ok", true},
        {"btn_??", "btn_o", false}, {"!btn_*", "btn_ok", false}, {"!btn_*", "menu", true}, {"a*", "a", true},
        {"a*", "ab", true},       {"a**", "ab", true},      {"a**", "a", false},     {"*b", "ab", true},
        {"*b", "ba", false},      {"a*c*e", "abcde", true}, {"a*c*e", "abcd", false}, {"Mouse", "mouse", false},
        {"!", "", false},         {"!", "x", true},        {"**", "", false},       {"*?", "", false},
        {"a*b*", "ab", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

// The matcher as its rule is written: at a star, try every later text
// position in turn.
bool literalMatch(std::string_view p, std::size_t i, std::string_view t, std::size_t j)
{
    while (i < p.size() && j < t.size()) {
        if (p[i] == '*') {
            ++i;
            if (i == p.size())
                return true;
            // k may equal t.size(), which lets the star take all the remaining text.
            for (std::size_t k = j; k <= t.size(); ++k)
                if (literalMatch(p, i, t, k))
                    return true;
            return false;
        }
        if (p[i] != '?' && p[i] != t[j])
            return false;
        ++i;
        ++j;
    }
    // An if, not a loop: a single trailing star may match nothing, a second one makes the match
    // fail.
    if (i < p.size() && p[i] == '*')
        ++i;
    return i == p.size() && j == t.size();
}

TEST(MatchesWildcard, AgreesWithTheRuleOnRandomPatterns)
{
    // The fixed seed repeats the same patterns on every run. '!' is left out of the letters
    // because literalMatch does not handle negation.
    std::mt19937 random(20240601);
    const char patternLetters[] = "ab*?";
    const char textLetters[] = "ab";
    for (int round = 0; round < 20000; ++round) {
        std::string pattern;
        std::string text;
        for (int n = static_cast<int>(random() % 7); n > 0; --n)
            pattern += patternLetters[random() % 4];
        for (int n = static_cast<int>(random() % 7); n > 0; --n)
            text += textLetters[random() % 2];
        ASSERT_EQ(matchesWildcard(pattern, text), literalMatch(pattern, 0, text, 0)) << pattern << " / " << text;
    }
}

TEST(MatchesWildcard, ManyStarsStayCheap)
{
    std::string pattern;
    // The text has no 'b', so a matcher that retried every star at every position would go through
    // a vast number of splits of the 400 letters before giving up.
    for (int i = 0; i < 200; ++i)
        pattern += "*a";
    pattern += "b";
    std::string text(400, 'a');
    EXPECT_FALSE(matchesWildcard(pattern, text));
    EXPECT_TRUE(matchesWildcard(pattern, text + "b"));
}

} // namespace
} // namespace kesto
