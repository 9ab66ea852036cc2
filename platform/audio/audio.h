#pragma once

#include <map>
#include <string>

// The sound device and the window, as the compat layer names them (its
// headers stay below this floor).
struct HWND__;
class IDirectSound8;

namespace kesto {

class XmlWriter;
struct XmlElement;

// Sound for the engine: started once the window exists (the window owns the
// sound device's focus), stepped every tick, released at shutdown. Without a
// sound device every sound operation is silent.
void initAudio(HWND__* window = nullptr);
void updateAudio();
void shutdownAudio();

// True once the sound device exists, until shutdown.
inline bool audioReady = false;
// The sound device; null while audio is not ready.
inline IDirectSound8* audioDevice = nullptr;

// True while all sound is muted.
inline bool audioMuted = false;
// The factor every effective volume is computed with: 0 while muted, else 1
// while the window has the focus and lostFocusVolume while it does not.
inline float masterVolume = 1.0f;
// The factor while the window is inactive (the "lost_focus" section).
inline float lostFocusVolume = 0.0f;

// A volume from 0 to 1, times the master factor, as the sound device's
// attenuation in hundredths of a decibel: 0 from 0.999 up, -10000 (silence)
// from 0.000011 down, 2000 log10 between, in single-precision steps.
int volumeToAttenuation(float volume);
// Recomputes and applies the effective volume of every stream and wave.
void applyAllVolumes();
// Mutes or unmutes all sound: the master factor becomes 0 or 1 (also while
// the window is inactive, until the next focus change) and every volume is
// applied again; nothing when the state does not change.
void setMuted(bool muted);
// The "mute_all" checkbox value: the mute flag and setMuted.
bool getMuteAll();
void setMuteAll(bool muted);

// The window gained or lost the focus: the master factor follows, unless
// muted.
void onAppFocus(bool focused);
// The configuration: "lost_focus" of the system's, the group volumes and
// the mute flag of the user's "audio" section; writing lists every group.
void readAudioSection(const XmlElement* sysRoot, const XmlElement* userRoot);
void writeAudioSection(XmlWriter& writer);
// A layer transition: every stream outside a track and every looping wave
// falls silent; one-shot waves play on.
void stopAudioOnLayerTransition();
// Connects the focus listener and the section reader and writer.
void connectAudioHooks();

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
// Stores the group's volume (when a group has the bit) and gives every
// registered wave and stream of the group its new effective volume.
void setGroupVolume(int bit, float volume);

} // namespace kesto
