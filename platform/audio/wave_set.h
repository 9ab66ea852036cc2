#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto {

// A weighted choice among waves, drawn from the default random stream, so
// that reseeding that stream repeats the choices.
class WaveSet {
public:
    struct Entry {
        std::uint32_t weight = 0;
        std::string waveName;
    };

    // Appends the entry; the entry added last counts as the previous pick,
    // so the first play of a set of several waves never plays it.
    void add(std::uint32_t weight, const std::string& waveName);
    // One draw by weight (one step of the default random stream); past the
    // weights (all of them 0) the last entry. Empty, and no step, for a set
    // without entries.
    std::string pick() const;
    // Draws until the pick differs from the previous one, when the set has
    // more than one entry; the pick becomes the previous one. A set of one
    // entry takes one step, a larger set one step per draw: one more for
    // every draw that repeated the previous pick, 64 at most.
    std::string pickDifferent();

    std::vector<Entry> entries;
    // Summed wide: weights are unsigned 32-bit each.
    std::uint64_t totalWeight = 0;
    std::string lastPick;
};

// A wave set as registered: the serial of the container that loaded it, and
// the set.
struct RegisteredWaveSet {
    std::uint64_t ownerId = 0;
    WaveSet set;
};

// The wave sets by resource name.
std::map<std::string, RegisteredWaveSet, std::less<>>& waveSetMap();

// Plays one wave of the set registered under the name, picked by weight and
// not the one it played last; nothing for a name that no set registered.
void playWaveSet(const std::string& setName);

} // namespace kesto
