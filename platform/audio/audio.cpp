#include "platform/audio/audio.h"

namespace kesto {

void initAudio() {}

void updateAudio() {}

void shutdownAudio() {}

} // namespace kesto
