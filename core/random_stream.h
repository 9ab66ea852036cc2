#pragma once

#include <cstdint>
#include <string>

namespace kesto {

// A named reproducible random sequence (the Park-Miller minimal standard
// generator). "" is the default stream, which the tick stirs every frame.
class RandomStream {
public:
    // The stream of that name, created on first use with a seed drawn from the
    // C library generator seeded with the tick count.
    static RandomStream* get(const std::string& name);
    static void deleteAll();

    void step();
    // A float in [0, 1).
    float nextFloat();
    // A non-zero seed replaces the stream's seed; the stream restarts from it.
    void reseed(std::uint32_t seed);

    std::uint32_t seed() const { return seed_; }
    std::uint32_t state() const { return state_; }

    // Connects the clean-up that deletes every stream at shutdown.
    static void connectStartupHooks();

private:
    std::uint32_t seed_ = 1;
    std::uint32_t state_ = 1;
};

// A new seed as every stream gets one: srand(GetTickCount()), then rand(),
// with 1 in place of 0.
std::uint32_t drawStreamSeed();

} // namespace kesto
