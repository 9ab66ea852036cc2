#include "platform/audio/audio.h"

#include "platform/audio/stream.h"
#include "platform/audio/stream_crossfade.h"
#include "platform/audio/stream_update.h"
#include "platform/audio/volume_group.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_data.h"
#include "platform/audio/wave_set.h"
#include "platform/compat/dsound.h"

#include <cmath>

namespace kesto {
namespace {

// Every sound's group is made before the device, so that the groups the
// configuration named keep their bits.
constexpr const char* kStandardGroups[] = {"stream", "loop", "wave"};

// The cache holds each wave object once, however many resource names share
// it. A step never destroys a wave, so the walk stays valid.
void stepWaves()
{
    for (auto& [key, cached] : waveCache()) {
        Wave* wave = cached.get();
        if (!wave || !wave->data)
            continue;
        wave->data->loadStep();
        wave->data->reapVoices();
    }
}

// The cache holds each stream object once, however many resource names share
// it. A step never destroys a stream, so the walk stays valid.
void stepStreams()
{
    for (auto& [file, cached] : streamCache()) {
        if (Stream* stream = cached.get())
            streamUpdate(*stream);
    }
}

} // namespace

int volumeToAttenuation(float volume)
{
    float b = masterVolume * volume;
    if (std::isnan(b) || b <= 0.000011f)
        return DSBVOLUME_MIN;
    if (b >= 0.999f)
        return DSBVOLUME_MAX;
    // The steps of a single-precision 2000 log10: 10000 (ln b - ln 0.00001)
    // / -ln 0.00001 - 10000, the logarithms and the ratio rounded to float;
    // the last step keeps the float ratio's full value, so that 0.1 gives
    // -1999 (its ratio rounds just above 0.8).
    auto k = static_cast<float>(-std::log(0.00001));
    auto c = static_cast<float>(std::log(static_cast<double>(b)));
    float inverse = 1.0f / k;
    float r = (c + k) * inverse;
    return static_cast<int>(static_cast<double>(r) * 10000.0 - 10000.0);
}

void initAudio(HWND window)
{
    if (audioReady)
        return;
    for (const char* group : kStandardGroups)
        ensureVolumeGroup(group);
    IDirectSound8* device = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr)) || !device)
        return;
    device->SetCooperativeLevel(window, DSSCL_NORMAL);
    audioDevice = device;
    audioReady = true;
    masterVolume = audioMuted ? 0.0f : 1.0f;
    applyAllVolumes();
}

void updateAudio()
{
    if (!audioReady)
        return;
    for (auto& [name, track] : trackMap())
        track.advance();
    stepStreams();
    stepWaves();
}

void shutdownAudio()
{
    // Whatever the game data and the layers still held goes here: the maps'
    // pointers are released, which deletes every sound nothing else holds.
    streamMap().clear();
    waveMap().clear();
    waveSetMap().clear();
    for (auto& [name, track] : trackMap())
        track.reset();
    if (audioReady) {
        audioDevice->Release();
        audioDevice = nullptr;
        audioReady = false;
    }
}

void stopAudioOnLayerTransition()
{
    stopAllStreams();
    stopAllLoopingWaves();
}

void applyAllVolumes()
{
    for (auto& [name, entry] : streamMap()) {
        if (entry.stream)
            entry.stream->applyVolume();
    }
    for (auto& [name, entry] : waveMap()) {
        if (entry.wave)
            entry.wave->applyVolume();
    }
}

void setMuted(bool muted)
{
    if (muted == audioMuted)
        return;
    audioMuted = muted;
    masterVolume = muted ? 0.0f : 1.0f;
    applyAllVolumes();
}

bool getMuteAll()
{
    return audioMuted;
}

void setMuteAll(bool muted)
{
    setMuted(muted);
}

void onAppFocus(bool focused)
{
    masterVolume = audioMuted ? 0.0f : (focused ? 1.0f : lostFocusVolume);
    applyAllVolumes();
}

std::map<int, VolumeGroup>& volumeGroups()
{
    static std::map<int, VolumeGroup> groups;
    return groups;
}

float getGroupVolume(int bit)
{
    auto group = volumeGroups().find(bit);
    return group != volumeGroups().end() ? group->second.volume : 1.0f;
}

void setGroupVolume(int bit, float volume)
{
    auto group = volumeGroups().find(bit);
    if (group != volumeGroups().end())
        group->second.volume = volume;
    for (auto& [name, entry] : streamMap()) {
        Stream* stream = entry.stream.get();
        if (stream && stream->group == bit)
            stream->setVolume(stream->volume * stream->baseVolume * stream->fade * volume);
    }
    for (auto& [name, entry] : waveMap()) {
        Wave* wave = entry.wave.get();
        if (wave && wave->group == bit)
            wave->setVolume(wave->volume * wave->baseVolume * volume);
    }
}

} // namespace kesto
