#pragma once

#include <map>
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
// Mutes or unmutes all sound: the master factor becomes 0 or 1 (also while
// the window is inactive, until the next focus change) and every volume is
// applied again; nothing when the state does not change.
void setMuted(bool muted);

// A named volume that the waves and streams of the group are played at; the
// group is known everywhere by its bit.
struct VolumeGroup {
    std::string name;
    int bit = 0;
    float volume = 1.0f;
};

// The groups by bit; groups are never removed.
std::map<int, VolumeGroup>& volumeGroups();
// The volume of the group with that bit; 1.0 when no group has it.
float getGroupVolume(int bit);

} // namespace kesto
