#include "platform/audio/audio.h"

namespace kesto {

void initAudio() {}

void updateAudio() {}

void shutdownAudio() {}

void applyAllVolumes() {}

// No audio resource is read yet, so no name is registered.
bool isStreamRegistered(const std::string&)
{
    return false;
}

bool isWaveRegistered(const std::string&)
{
    return false;
}

} // namespace kesto
