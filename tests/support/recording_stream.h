#pragma once

#include "platform/audio/stream.h"

#include <string>
#include <vector>

namespace kesto::test {

// A stream that records each start, with the group volume and the clock it
// was given, in a list shared by the test's streams, and then plays until
// the test ends it.
class RecordingStream : public Stream {
public:
    struct Play {
        std::string stream;
        float groupVolume = 0.0f;
        Clock* clock = nullptr;
    };

    RecordingStream(std::string streamName, std::vector<Play>* plays) : plays_(plays) { name = std::move(streamName); }

    void play(float groupVolume, Clock* onClock) override
    {
        plays_->push_back(Play{name, groupVolume, onClock});
        if (playCount == 0 || !loop)
            ++playCount;
        clock = onClock;
    }

    // The music has run out.
    void end() { playCount = 0; }

    // Every effective volume the stream was given, in order.
    void setVolume(float effective) override { appliedVolumes.push_back(effective); }
    std::vector<float> appliedVolumes;

private:
    std::vector<Play>* plays_;
};

// Registers a recording stream under the name, on its own default track.
inline RecordingStream* registerRecordingStream(const std::string& streamName, std::vector<RecordingStream::Play>* plays,
                                                const std::string& track = std::string())
{
    auto* stream = new RecordingStream(streamName, plays);
    stream->track = track;
    streamMap()[streamName] = RegisteredStream{0, SharedPtr<Stream>(stream)};
    return stream;
}

} // namespace kesto::test
