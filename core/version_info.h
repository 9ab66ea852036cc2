#pragma once

#include <string>

namespace kesto {

// Reads the product version and name from the program's version record; the
// placeholder name becomes the last component of the working directory.
void readVersionInfo();

// The product's name as the program presents it; "KestoProductName" until
// readVersionInfo. The per-user folders are named after it.
std::u16string& productName();
// The product version ("2.0.1.7"); empty until readVersionInfo.
const std::u16string& productVersion();

} // namespace kesto
