/*
 * Keeps sound effects under their resource names and turns play, stop and volume calls by name
 * into calls on the shared Wave. createWave looks in the weak cache first, so resources with the
 * same file and loop flag get one Wave with one play count. The sound itself is in the WaveData
 * each wave owns, which is handed the product of own, base and group volume.
 */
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

// The loop flag is part of the key because a looping wave counts its plays and a one-shot wave
// does not, so one file used both ways needs two waves.
std::string waveCacheKey(bool loop, const std::string& file)
{
    return (loop ? "loop:" : "once:") + file;
}

} // namespace

Wave::Wave() = default;

Wave::~Wave()
{
    // By now the cache's weak node is empty; an entry that holds another
    // wave of the same key is that wave's.
    auto cached = waveCache().find(waveCacheKey(loop, name));
    if (cached != waveCache().end() && (cached->second.isEmpty() || cached->second.get() == this))
        waveCache().erase(cached);
    // The voices must go here: data is destroyed after this body, and its destructor asserts that
    // none are left.
    if (data) {
        data->cancelRequest();
        data->stopAllVoices();
    }
}

bool Wave::play(float groupVolume)
{
    if (!data || !data->hasSound())
        return false;
    // Further plays start no second voice and ignore groupVolume; three plays leave playCount at 3
    // with one voice sounding.
    if (loop && playCount > 0) {
        ++playCount;
        return true;
    }
    if (!data->playVoice(volume * baseVolume * groupVolume, loop))
        return false;
    // Counted only once the voice has started, so a failed play needs no matching stop.
    if (loop)
        playCount = 1;
    return true;
}

bool Wave::stop(bool force)
{
    if (loop) {
        if (playCount == 0)
            return false;
        // From a count of 2 an unforced stop leaves 1 and the sound goes on; the next leaves 0 and
        // falls through to stop the voices.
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

std::map<std::string, SharedPtr<Wave>, std::less<>>& waveCache()
{
    // Never destroyed: the waves of the wave map leave it while statics go.
    static auto* cache = new std::map<std::string, SharedPtr<Wave>, std::less<>>;
    return *cache;
}

SharedPtr<Wave> createWave(const std::string& file, bool loop, float baseVolume, int group)
{
    std::string key = waveCacheKey(loop, file);
    auto cached = waveCache().find(key);
    if (cached != waveCache().end() && !cached->second.isEmpty())
        return cached->second;
    // Requested before the Wave is built, so a refused request leaves nothing in the cache.
    WaveData* data = WaveData::request(file);
    if (!data)
        return SharedPtr<Wave>();
    auto* wave = new Wave();
    wave->name = file;
    wave->loop = loop;
    wave->baseVolume = baseVolume;
    wave->group = group;
    wave->data.reset(data);
    SharedPtr<Wave> made(wave);
    waveCache()[key] = made.weak();
    return made;
}

bool waveExists(const std::string& waveName)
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
        // Stored even when nothing is playing, because the next play multiplies it in.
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

namespace kesto {

void stopAllLoopingWaves()
{
    for (auto& [waveName, entry] : waveMap()) {
        Wave* wave = entry.wave.get();
        // A wave registered under several names is stopped at the first one; its count is then 0
        // and the others skip it.
        if (wave && wave->loop && wave->playCount > 0)
            wave->stop(true);
    }
}

} // namespace kesto
