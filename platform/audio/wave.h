#pragma once

#include "core/shared_ptr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kesto {

class WaveData;

// A short sound effect, registered under the resource names of the game data
// that name it and shared by every resource of the same file and loop flag.
// A wave without sound data (or whose file has not arrived) cannot play.
class Wave {
public:
    Wave();
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;
    // Leaves the cache, forgets a request still in flight and lets go of
    // every voice.
    virtual ~Wave();

    // Plays the wave at its volume times the given volume of its group: a
    // looping wave already playing only counts one more play. False when it
    // could not play.
    virtual bool play(float groupVolume);
    // Ends one play of a looping wave, or all of them when forced; its
    // voices stop with the last play. Any other wave stops at once. True
    // while a looping wave still owes plays.
    bool stop(bool force);
    // Gives every voice the effective volume (0 to 1); the master factor is
    // applied where the sound is made.
    virtual void setVolume(float effective);
    // Gives the sound own volume x base volume x group volume.
    void applyVolume();

    // The WAV file's name, without folder and extension.
    std::string name;
    bool loop = false;
    // The plays still owed by a looping wave (0 silent).
    int playCount = 0;
    float baseVolume = 1.0f;
    // The volume scripts set.
    float volume = 1.0f;
    // The bit of its volume group.
    int group = 0;
    std::unique_ptr<WaveData> data;
};

// A wave as registered: the serial of the container that loaded it, and the
// wave.
struct RegisteredWave {
    std::uint64_t ownerId = 0;
    SharedPtr<Wave> wave;
};

// The waves by resource name.
std::map<std::string, RegisteredWave, std::less<>>& waveMap();
// The waves by "loop:<file>" or "once:<file>", weak: a wave lives only while
// something else holds it, and leaves its entry when it goes.
std::map<std::string, SharedPtr<Wave>, std::less<>>& waveCache();

// The wave of the file and loop flag: the cached one unchanged (the first
// creator's base volume and group stay), or a new one whose file is
// requested; empty when the request is refused.
SharedPtr<Wave> createWave(const std::string& file, bool loop, float baseVolume, int group);

// Whether a wave is registered under the name.
bool waveExists(const std::string& waveName);

// Plays the wave registered under the name at its group's volume; nothing
// for a name that no wave resource registered.
void playWave(const std::string& waveName);
// Ends one play of the wave registered under the name (see Wave::stop);
// nothing for a name that no wave resource registered.
void stopWave(const std::string& waveName);
// Sets the volume scripts give the wave registered under the name (0 to 1)
// and applies the effective volume; nothing for a name that no wave resource
// registered.
void setWaveVolume(const std::string& waveName, float volume);
// The volume scripts gave the wave registered under the name; 0 for a name
// that no wave resource registered.
float getWaveVolume(const std::string& waveName);
// Silences every registered looping wave, whatever the plays it owes;
// one-shot waves play on.
void stopAllLoopingWaves();

} // namespace kesto
