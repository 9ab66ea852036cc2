#pragma once

#include "core/shared_ptr.h"
#include "platform/audio/stream.h"

#include <cstdint>
#include <map>
#include <string>

namespace kesto {

class Clock;

// One music track: the stream playing on it and the one it fades out.
struct StreamCrossfade {
    // Makes the stream the track's current one, fading it in over the
    // duration while the one before fades out; the current stream that has
    // stopped starts again.
    void start(const SharedPtr<Stream>& stream, Clock* fadeClock, std::uint32_t fadeMs);
    // Every tick: moves the fade on; at its end the outgoing stream stops.
    void advance();
    // Stops both streams and forgets them.
    void reset();

    // The current stream at full volume, the outgoing one stopped.
    void finishFade();

    SharedPtr<Stream> current;
    SharedPtr<Stream> outgoing;
    Clock* clock = nullptr;
    std::uint32_t startMs = 0;
    // 0 while no fade runs.
    std::uint32_t durationMs = 0;
};

// The tracks by name, made on first use.
std::map<std::string, StreamCrossfade, std::less<>>& trackMap();

} // namespace kesto
