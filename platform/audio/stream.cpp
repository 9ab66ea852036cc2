#include "platform/audio/stream.h"

#include "platform/audio/audio.h"
#include "platform/audio/stream_crossfade.h"

namespace kesto {

void Stream::play(float, Clock*) {}

void Stream::stop(bool force)
{
    if (playCount == 0)
        return;
    --playCount;
    if (force)
        playCount = 0;
}

std::map<std::string, RegisteredStream, std::less<>>& streamMap()
{
    static std::map<std::string, RegisteredStream, std::less<>> streams;
    return streams;
}

bool isStreamRegistered(const std::string& streamName)
{
    return streamMap().count(streamName) != 0;
}

void setStreamVolume(const std::string& streamName, float volume)
{
    auto entry = streamMap().find(streamName);
    if (entry != streamMap().end() && entry->second.stream)
        entry->second.stream->volume = volume;
}

SharedPtr<Stream> playStreamOnTrack(const std::string& streamName, Clock* clock, const std::string& track,
                                    std::uint32_t fadeMs)
{
    SharedPtr<Stream> stream;
    if (!streamName.empty()) {
        auto entry = streamMap().find(streamName);
        if (entry == streamMap().end())
            return SharedPtr<Stream>();
        if (entry->second.stream)
            stream = entry->second.stream;
    }
    std::string trackName = track;
    if (trackName == "####")
        trackName = stream ? stream->track : "loop";
    if (!trackName.empty()) {
        if (stream)
            stream->trackTag = trackName;
        trackMap()[trackName].start(stream, clock, fadeMs);
    } else if (stream) {
        stream->fade = 1.0f;
        stream->play(getGroupVolume(stream->group), clock);
    }
    return stream;
}

} // namespace kesto
