#pragma once

#include "platform/audio/stream.h"

#include <string>

struct IDirectSoundBuffer8;

namespace kesto::test {

// A stream that plays a sine tone instead of decoding a file: one looping
// sound-device buffer of a second (whole periods of a whole-numbered
// frequency), at the effective volumes the stream is given, released when
// the last play ends. Crossfades and volumes can then be heard in the
// headless host's capture without a decoder.
class ToneStream : public Stream {
public:
    ToneStream(std::string streamName, int hertz);
    ~ToneStream() override;

    void play(float groupVolume, Clock* onClock) override;
    void stop(bool force) override;
    void setVolume(float effective) override;

    bool sounding() const { return buffer_ != nullptr; }

private:
    void release();

    int hertz_;
    IDirectSoundBuffer8* buffer_ = nullptr;
};

// Registers a tone stream under the name, on the track, owned by the owner.
ToneStream* registerToneStream(const std::string& streamName, int hertz, const std::string& track = std::string(),
                               std::uint64_t ownerId = 0);

} // namespace kesto::test
