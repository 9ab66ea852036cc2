#pragma once

#include <string_view>

namespace kesto {

// True when the path ends with a backslash.
inline bool pathEndsWithSeparator(std::string_view path)
{
    return !path.empty() && path.back() == '\\';
}

} // namespace kesto
