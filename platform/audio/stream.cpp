/*
 * Keeps the music streams, shared by file and registered by resource name, and starts and stops
 * them. createStream() looks in the weak cache first, so several names can lead to one Stream with
 * one decoder, volume and play count. playStreamOnTrack() either hands the stream to a track's
 * crossfade, which then calls play() and stop() itself, or plays it directly. The trackTag tells
 * the two apart, and stopping by name passes over tagged streams.
 */
#include "platform/audio/stream.h"

#include "core/matches_wildcard.h"
#include "platform/audio/audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream_crossfade.h"
#include "platform/audio/stream_voice.h"

namespace kesto {

// Defined here because the decoder's unique_ptr needs the whole OggDecoder type, which the header
// only declares.
Stream::Stream() = default;

Stream::~Stream()
{
    // By now the cache's weak node is empty; an entry that holds another
    // stream of the file is that stream's.
    auto cached = streamCache().find(name);
    if (cached != streamCache().end() && (cached->second.isEmpty() || cached->second.get() == this))
        streamCache().erase(cached);
    if (playCount > 0) {
        stopVoices(*this);
        playCount = 0;
    }
}

void Stream::play(float groupVolume, Clock* onClock)
{
    // A one-shot stream played twice has a count of 2 and needs two unforced stops; it does not
    // start over. A loop stays at 1, so one stop ends it. Either keeps its first clock.
    if (playCount > 0) {
        if (!loop)
            ++playCount;
        return;
    }
    // When the voices do not start, the count stays 0 and a later play tries again.
    if (startVoices(*this, volume * baseVolume * fade * groupVolume)) {
        playCount = 1;
        clock = onClock;
    }
}

void Stream::stop(bool force)
{
    if (playCount == 0)
        return;
    --playCount;
    if (force)
        playCount = 0;
    if (playCount == 0)
        stopVoices(*this);
}

void Stream::setVolume(float effective)
{
    if (decoder)
        setVoicesVolume(*decoder, effective);
}

void Stream::applyVolume()
{
    // For example 0.5 x 0.8 x 0.5 x 1.0 gives 0.2, halfway through a fade.
    setVolume(volume * baseVolume * fade * getGroupVolume(group));
}

std::map<std::string, RegisteredStream, std::less<>>& streamMap()
{
    static std::map<std::string, RegisteredStream, std::less<>> streams;
    return streams;
}

std::map<std::string, SharedPtr<Stream>, std::less<>>& streamCache()
{
    // Never destroyed: the streams of the stream map leave it while statics
    // go.
    static auto* cache = new std::map<std::string, SharedPtr<Stream>, std::less<>>;
    return *cache;
}

SharedPtr<Stream> createStream(const std::string& file, bool loop, float baseVolume, int group,
                               const std::string& track)
{
    auto cached = streamCache().find(file);
    if (cached != streamCache().end() && !cached->second.isEmpty())
        return cached->second;
    auto* stream = new Stream();
    stream->name = file;
    stream->decoder = OggDecoder::open(file);
    // The file has no live cache entry here; the destructor clears away an emptied one.
    if (!stream->decoder) {
        delete stream;
        return SharedPtr<Stream>();
    }
    stream->loop = loop;
    stream->baseVolume = baseVolume;
    stream->group = group;
    stream->track = track;
    SharedPtr<Stream> made(stream);
    streamCache()[file] = made.weak();
    return made;
}

bool streamExists(const std::string& streamName)
{
    return streamMap().count(streamName) != 0;
}

SharedPtr<Stream> findStream(const std::string& streamName)
{
    if (!audioReady)
        return SharedPtr<Stream>();
    auto entry = streamMap().find(streamName);
    return entry != streamMap().end() ? entry->second.stream : SharedPtr<Stream>();
}

void setStreamVolume(const std::string& streamName, float volume)
{
    auto entry = streamMap().find(streamName);
    if (entry != streamMap().end() && entry->second.stream) {
        Stream* stream = entry->second.stream.get();
        // Kept even while the stream is silent, for the next play to use. Names that share a file
        // share this volume.
        stream->volume = volume;
        stream->applyVolume();
    }
}

float getStreamVolume(const std::string& streamName)
{
    auto entry = streamMap().find(streamName);
    return entry != streamMap().end() && entry->second.stream ? entry->second.stream->volume : 0.0f;
}

bool stopStream(const std::string& pattern)
{
    bool matched = false;
    for (auto& [streamName, entry] : streamMap()) {
        Stream* stream = entry.stream.get();
        if (!stream || !stream->trackTag.empty() || !matchesWildcard(pattern, streamName))
            continue;
        // A stream that is not playing counts as a match too.
        matched = true;
        stream->stop(false);
    }
    return matched;
}

void stopAllStreams()
{
    for (auto& [streamName, entry] : streamMap()) {
        Stream* stream = entry.stream.get();
        if (stream && stream->trackTag.empty())
            stream->stop(true);
    }
}

SharedPtr<Stream> playStreamOnTrack(const std::string& streamName, Clock* clock, const std::string& track,
                                    std::uint32_t fadeMs)
{
    SharedPtr<Stream> stream;
    if (!audioReady)
        return stream;
    if (!streamName.empty()) {
        auto entry = streamMap().find(streamName);
        // An unknown name returns before the track is touched, so its music plays on; an empty
        // name goes further and fades it out.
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
        // An earlier crossfade may have left the factor near 0, which would make the stream all
        // but silent here.
        stream->fade = 1.0f;
        stream->play(getGroupVolume(stream->group), clock);
    }
    return stream;
}

} // namespace kesto
