#pragma once

#include <string>

namespace kesto {

// Sound for the engine: started once the window exists, stepped every tick.
void initAudio();
void updateAudio();
void shutdownAudio();

// True while all sound is muted.
inline bool audioMuted = false;
// The factor every effective volume is computed with: 0 while muted, else 1.
inline float masterVolume = 1.0f;
// Recomputes and applies the effective volume of every stream and wave.
void applyAllVolumes();

// Whether a music stream, or a wave effect, is registered under the name.
// The game data's audio resources register them.
bool isStreamRegistered(const std::string& name);
bool isWaveRegistered(const std::string& name);

} // namespace kesto
