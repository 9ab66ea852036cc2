#pragma once

#include <string>

namespace kesto {

// Opens a URL or file with the program associated with it.
void openWithShell(const std::string& target);

} // namespace kesto
