#include "platform/audio/wave_set.h"

#include "core/random_stream.h"
#include "platform/audio/wave.h"

namespace kesto {
namespace {

// Draws a set may take to leave its previous pick. Weights can make another
// wave all but impossible to draw (a weight of 1 beside one of 4294967294
// is below the random stream's resolution), and several entries may name one
// wave: after this many draws the previous pick is played again.
constexpr int kMaxDraws = 64;

} // namespace

void WaveSet::add(std::uint32_t weight, const std::string& waveName)
{
    totalWeight += weight;
    entries.push_back(Entry{weight, waveName});
    lastPick = waveName;
}

std::string WaveSet::pick() const
{
    if (entries.empty())
        return std::string();
    // The stream is looked up at each draw: shutdown deletes the streams
    // while sets may still exist.
    float x = RandomStream::get("")->nextFloat();
    std::uint64_t index = 0;
    if (totalWeight != 0) {
        index = static_cast<std::uint64_t>(static_cast<double>(x) * static_cast<double>(totalWeight));
        if (index >= totalWeight)
            index = totalWeight - 1;
    }
    for (const Entry& entry : entries) {
        if (index < entry.weight)
            return entry.waveName;
        index -= entry.weight;
    }
    return entries.back().waveName;
}

std::string WaveSet::pickDifferent()
{
    std::string chosen = pick();
    for (int draw = 1; draw < kMaxDraws && entries.size() > 1 && chosen == lastPick; ++draw)
        chosen = pick();
    lastPick = chosen;
    return chosen;
}

std::map<std::string, RegisteredWaveSet, std::less<>>& waveSetMap()
{
    static std::map<std::string, RegisteredWaveSet, std::less<>> sets;
    return sets;
}

void playWaveSet(const std::string& setName)
{
    auto entry = waveSetMap().find(setName);
    if (entry != waveSetMap().end())
        playWave(entry->second.set.pickDifferent());
}

} // namespace kesto
