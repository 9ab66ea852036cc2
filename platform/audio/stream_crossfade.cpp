#include "platform/audio/stream_crossfade.h"

#include "core/clock.h"
#include "platform/audio/audio.h"

namespace kesto {
namespace {

void playOn(Stream& stream, Clock* clock)
{
    stream.play(getGroupVolume(stream.group), clock);
}

// The stream leaves its track: it ends one play and may be stopped by name
// again.
void stopOutgoing(SharedPtr<Stream>& stream)
{
    if (!stream)
        return;
    stream->stop(false);
    stream->trackTag.clear();
    stream.reset();
}

} // namespace

void StreamCrossfade::start(const SharedPtr<Stream>& stream, Clock* fadeClock, std::uint32_t fadeMs)
{
    if (stream == current) {
        if (current && current->playCount == 0)
            playOn(*current, fadeClock);
        return;
    }
    stopOutgoing(outgoing);
    outgoing = current;
    if (stream)
        current = stream;
    else
        current.reset();
    if (current) {
        current->fade = 0.0f;
        playOn(*current, fadeClock);
    }
    clock = fadeClock;
    startMs = fadeClock ? fadeClock->now() : 0;
    durationMs = fadeMs;
    // A fade of no time is over at once: no tick would end it, which would
    // leave the new stream silent and the old one playing for good.
    if (durationMs == 0)
        finishFade();
}

void StreamCrossfade::advance()
{
    if (durationMs == 0)
        return;
    std::uint32_t elapsed = (clock ? clock->now() : startMs) - startMs;
    float t = static_cast<float>(elapsed) / static_cast<float>(durationMs);
    if (t < 1.0f) {
        if (current) {
            current->fade = t;
            current->applyVolume();
        }
        if (outgoing) {
            outgoing->fade = 1.0f - t;
            outgoing->applyVolume();
        }
        return;
    }
    finishFade();
}

void StreamCrossfade::finishFade()
{
    if (current) {
        current->fade = 1.0f;
        current->applyVolume();
    }
    stopOutgoing(outgoing);
    durationMs = 0;
}

void StreamCrossfade::reset()
{
    stopOutgoing(current);
    stopOutgoing(outgoing);
    clock = nullptr;
    startMs = 0;
    durationMs = 0;
}

std::map<std::string, StreamCrossfade, std::less<>>& trackMap()
{
    static std::map<std::string, StreamCrossfade, std::less<>> tracks;
    return tracks;
}

} // namespace kesto
