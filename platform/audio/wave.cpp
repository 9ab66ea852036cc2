#include "platform/audio/wave.h"

#include "platform/audio/audio.h"

namespace kesto {
namespace {

// The wave registered under the name; null for a name that no wave resource
// registered.
Wave* findWave(const std::string& waveName)
{
    auto entry = waveMap().find(waveName);
    return entry != waveMap().end() ? entry->second.wave.get() : nullptr;
}

} // namespace

bool Wave::play(float)
{
    return false;
}

bool Wave::stop(bool force)
{
    if (!loop || playCount == 0)
        return false;
    playCount = force ? 0 : playCount - 1;
    return playCount > 0;
}

void Wave::setVolume(float) {}

void Wave::applyVolume()
{
    setVolume(volume * baseVolume * getGroupVolume(group));
}

std::map<std::string, RegisteredWave, std::less<>>& waveMap()
{
    static std::map<std::string, RegisteredWave, std::less<>> waves;
    return waves;
}

bool isWaveRegistered(const std::string& waveName)
{
    return waveMap().count(waveName) != 0;
}

void playWave(const std::string& waveName)
{
    if (Wave* wave = findWave(waveName))
        wave->play(getGroupVolume(wave->group));
}

void stopWave(const std::string& waveName)
{
    if (Wave* wave = findWave(waveName))
        wave->stop(false);
}

void setWaveVolume(const std::string& waveName, float volume)
{
    if (Wave* wave = findWave(waveName)) {
        wave->volume = volume;
        wave->applyVolume();
    }
}

float getWaveVolume(const std::string& waveName)
{
    const Wave* wave = findWave(waveName);
    return wave ? wave->volume : 0.0f;
}

} // namespace kesto
