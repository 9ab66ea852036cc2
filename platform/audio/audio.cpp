#include "platform/audio/audio.h"

#include "platform/audio/stream.h"
#include "platform/audio/stream_crossfade.h"
#include "platform/audio/wave.h"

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
    for (auto& [name, track] : trackMap())
        track.reset();
}

void applyAllVolumes() {}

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
