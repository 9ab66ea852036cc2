#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kesto::test {

// Hands `exercise` the stored bytes (scrambled, as the engine reads them) of
// every truncation of a valid document and of 300 damaged copies from a fixed
// seed: texts with one to four bytes replaced, and, every third time, the
// valid document with one stored byte replaced (which unscrambles to other
// bytes again).
void forEachDamagedDocument(const std::string& text, std::uint32_t seed,
                            const std::function<void(const std::string& stored)>& exercise);

} // namespace kesto::test
