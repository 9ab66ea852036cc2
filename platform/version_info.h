#pragma once

#include <string>

namespace kesto {

// The product's name as the program presents it; "KestoProductName" until
// the version information of the program is read. The per-user folders are
// named after it.
std::u16string& productName();

} // namespace kesto
