#include "platform/audio/audio.h"

#include "platform/audio/stream.h"
#include "platform/audio/stream_crossfade.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_set.h"

namespace kesto {

void initAudio() {}

void updateAudio()
{
    for (auto& [name, track] : trackMap())
        track.advance();
}

void shutdownAudio()
{
    streamMap().clear();
    waveMap().clear();
    waveSetMap().clear();
    for (auto& [name, track] : trackMap())
        track.reset();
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

} // namespace kesto
