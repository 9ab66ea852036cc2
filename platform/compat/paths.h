#pragma once

#include <string>

namespace compat {

// A host path in drive form: "/home/u" -> "Z:\home\u".
std::string toWinPath(const std::string& hostPath);

} // namespace compat
