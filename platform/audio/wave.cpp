#include "platform/audio/wave.h"

#include "platform/audio/audio.h"

namespace kesto {

bool Wave::play(float)
{
    return false;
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
    auto entry = waveMap().find(waveName);
    if (entry == waveMap().end() || !entry->second.wave)
        return;
    Wave& wave = *entry->second.wave;
    wave.play(getGroupVolume(wave.group));
}

void setWaveVolume(const std::string& waveName, float volume)
{
    auto entry = waveMap().find(waveName);
    if (entry != waveMap().end() && entry->second.wave)
        entry->second.wave->volume = volume;
}

} // namespace kesto
