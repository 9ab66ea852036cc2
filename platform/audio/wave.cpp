#include "platform/audio/wave.h"

#include "platform/audio/audio.h"
#include "platform/audio/wave_data.h"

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

Wave::Wave() = default;

Wave::~Wave()
{
    if (data) {
        data->cancelRequest();
        data->stopAllVoices();
    }
}

bool Wave::play(float groupVolume)
{
    if (!data || !data->hasSound())
        return false;
    if (loop && playCount > 0) {
        ++playCount;
        return true;
    }
    if (!data->playVoice(volume * baseVolume * groupVolume, loop))
        return false;
    if (loop)
        playCount = 1;
    return true;
}

bool Wave::stop(bool force)
{
    if (loop) {
        if (playCount == 0)
            return false;
        playCount = force ? 0 : playCount - 1;
        if (playCount > 0)
            return true;
    }
    if (data)
        data->stopAllVoices();
    return false;
}

void Wave::setVolume(float effective)
{
    if (data)
        data->setVolume(effective);
}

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
