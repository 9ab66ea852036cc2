#pragma once

#include <string>

namespace kesto {

// The two-letter code of the user's language: the default UI language, else
// the user's default locale; "en" for languages without a code of their own.
std::string userLanguageCode();

} // namespace kesto
