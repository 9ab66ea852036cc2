#pragma once

#include "platform/audio/wave.h"

#include <string>
#include <vector>

namespace kesto::test {

// A wave that records each play, with the group volume it was given, in a
// list shared by the test's waves.
class RecordingWave : public Wave {
public:
    struct Play {
        std::string wave;
        float groupVolume = 0.0f;
    };

    RecordingWave(std::string waveName, std::vector<Play>* plays) : plays_(plays) { name = std::move(waveName); }

    bool play(float groupVolume) override
    {
        plays_->push_back(Play{name, groupVolume});
        return true;
    }

    // Every effective volume the wave was given, in order.
    void setVolume(float effective) override { appliedVolumes.push_back(effective); }
    std::vector<float> appliedVolumes;

private:
    std::vector<Play>* plays_;
};

// Registers a recording wave under the name.
inline RecordingWave* registerRecordingWave(const std::string& waveName, std::vector<RecordingWave::Play>* plays,
                                            int group = 0)
{
    auto* wave = new RecordingWave(waveName, plays);
    wave->group = group;
    waveMap()[waveName] = RegisteredWave{0, SharedPtr<Wave>(wave)};
    return wave;
}

} // namespace kesto::test
