#pragma once

#include <cstddef>
#include <cstdint>

namespace kesto {

// The scrambling step of data documents and the profiles file: each byte is
// combined with the key at position counter mod 128, and the counter moves on
// by one per byte. The same call scrambles and unscrambles when started with
// the same counter.
void scrambleBytes(std::uint32_t& counter, void* bytes, std::size_t length);

} // namespace kesto
