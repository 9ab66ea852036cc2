#include "core/scramble.h"

#include "core/scramble_key.h"

namespace kesto {

void scrambleBytes(std::uint32_t& counter, void* bytes, std::size_t length)
{
    auto* data = static_cast<unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i, ++counter)
        data[i] ^= kScrambleKey[counter & 127u];
}

} // namespace kesto
