#pragma once

namespace kesto {

// The game data's sounds: "wave_set", "wave" and "stream" into the base
// registry, in that order.
void registerSoundResources();
// The sounds of a destroyed container leave with it, and a layer transition
// silences the music outside the tracks and the looping effects.
void connectSoundResourceHooks();

} // namespace kesto
