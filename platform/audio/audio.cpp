#include "platform/audio/audio.h"

#include "platform/audio/wave.h"

namespace kesto {

void initAudio() {}

void updateAudio() {}

void shutdownAudio()
{
    waveMap().clear();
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

// No stream resource is read yet, so no name is registered.
bool isStreamRegistered(const std::string&)
{
    return false;
}

} // namespace kesto
