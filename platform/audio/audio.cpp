#include "platform/audio/audio.h"

namespace kesto {

void initAudio() {}

void updateAudio() {}

void shutdownAudio() {}

void applyAllVolumes() {}

} // namespace kesto
