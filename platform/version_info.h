#pragma once

#include <string>

namespace kesto {

// Reads the product version and name from the program's version record; the
// placeholder name becomes the last component of the working directory.
void readVersionInfo();

// "KestoProductName" and empty until readVersionInfo.
const std::u16string& productName();
const std::u16string& productVersion();

} // namespace kesto
