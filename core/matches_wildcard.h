#pragma once

#include <string_view>

namespace kesto {

// Matches a text against a pattern in which '?' stands for exactly one
// character and '*' for any run of characters; a leading '!' negates the
// answer. Bytes are compared exactly. A pattern ending in two stars does not
// match a text that the part before the stars consumes completely: "a**"
// matches "ab" but not "a", while "a*" matches both.
bool matchesWildcard(std::string_view pattern, std::string_view text);

} // namespace kesto
