#pragma once

namespace kesto {

// Sound for the engine: started once the window exists, stepped every tick.
void initAudio();
void updateAudio();
void shutdownAudio();

} // namespace kesto
