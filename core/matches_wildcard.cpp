#include "core/matches_wildcard.h"

#include <cstddef>
#include <vector>

namespace kesto {

// The matcher is defined by a walk that, at a star, tries every later text
// position in turn. That walk is exponential in the number of stars, so it is
// computed here as a table instead: match(i, j) says whether the pattern from
// i matches the text from j, and row i needs only row i + 1. Time is the
// product of the two lengths, memory one row per text position.
bool matchesWildcard(std::string_view pattern, std::string_view text)
{
    bool negate = !pattern.empty() && pattern.front() == '!';
    if (negate)
        pattern.remove_prefix(1);
    std::size_t patternEnd = pattern.size();
    std::size_t textEnd = text.size();

    // The row past the pattern's end: only the end of the text matches.
    std::vector<char> next(textEnd + 1, 0);
    next[textEnd] = 1;
    std::vector<char> row(textEnd + 1, 0);
    for (std::size_t i = patternEnd; i-- > 0;) {
        char p = pattern[i];
        // At the end of the text one star may still be passed over.
        row[textEnd] = p == '*' && i + 1 == patternEnd;
        char laterMatch = next[textEnd];
        for (std::size_t j = textEnd; j-- > 0;) {
            laterMatch = laterMatch || next[j];
            if (p == '*')
                row[j] = i + 1 == patternEnd || laterMatch;
            else
                row[j] = (p == '?' || p == text[j]) && next[j + 1];
        }
        next.swap(row);
    }
    return (next[0] != 0) != negate;
}

} // namespace kesto
