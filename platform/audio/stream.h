#pragma once

#include "core/shared_ptr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kesto {

class Clock;
class OggDecoder;

// A music stream, registered under the resource names of the game data that
// name it. It is playing while its play count is not 0. The decoding and the
// voices of a stream belong to the sound device's side; a stream without
// them cannot start.
class Stream {
public:
    Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // Leaves the stream cache; a stream that still plays stops its voices.
    virtual ~Stream();

    // Starts the stream on the clock at its volume times the given volume of
    // its group. A playing one-shot stream counts one more play; a playing
    // looping stream is left alone.
    virtual void play(float groupVolume, Clock* clock);
    // Ends one play, or every play when forced.
    virtual void stop(bool force);
    // Gives the sound its effective volume (0 to 1); the master factor is
    // applied where the sound is made. A stream without decoding has no
    // voice to give it to.
    virtual void setVolume(float effective);
    // Gives the sound own volume x base volume x fade x group volume.
    void applyVolume();

    // The Ogg file's name, without folder and extension.
    std::string name;
    bool loop = false;
    int playCount = 0;
    // The clock it follows; set when it starts.
    Clock* clock = nullptr;
    float baseVolume = 1.0f;
    float volume = 1.0f;
    // The crossfade factor of its track.
    float fade = 1.0f;
    // The bit of its volume group.
    int group = 0;
    // Its default track, and the track it sits on now (empty when none).
    std::string track;
    std::string trackTag;
    // Decodes the stream's file into its voices; null for a stream without
    // sound.
    std::unique_ptr<OggDecoder> decoder;
};

// A stream as registered: the serial of the container that loaded it, and
// the stream.
struct RegisteredStream {
    std::uint64_t ownerId = 0;
    SharedPtr<Stream> stream;
};

// The streams by resource name.
std::map<std::string, RegisteredStream, std::less<>>& streamMap();
// The streams by file, weak: a stream lives only while something else holds
// it, and leaves its entry when it goes.
std::map<std::string, SharedPtr<Stream>, std::less<>>& streamCache();

// The stream of the file: the cached one unchanged (the first creator's
// base volume, group and track stay), or a new one whose decoding opens the
// file; empty when the file cannot be requested.
SharedPtr<Stream> createStream(const std::string& file, bool loop, float baseVolume, int group,
                               const std::string& track);

// Whether a stream is registered under the name.
bool streamExists(const std::string& streamName);

// The stream registered under the name; empty for a name that no stream
// resource registered.
SharedPtr<Stream> findStream(const std::string& streamName);

// Sets the volume scripts give the stream registered under the name (0 to
// 1) and applies the effective volume; nothing for a name that no stream
// resource registered.
void setStreamVolume(const std::string& streamName, float volume);
// The volume scripts gave the stream registered under the name; 0 for a name
// that no stream resource registered.
float getStreamVolume(const std::string& streamName);

// Ends one play of every registered stream whose resource name matches the
// wildcard pattern ('?' one character, '*' any run, a leading '!' negates)
// and that sits on no track: a stream on a track belongs to its crossfade.
// True when any stream was such a match.
bool stopStream(const std::string& pattern);
// Stops every registered stream that sits on no track, whatever its plays.
void stopAllStreams();

// Starts the stream registered under the name on the track, fading over the
// given milliseconds of the clock from what the track played before. The
// track "####" is the stream's own track ("loop" when the name is empty, which
// fades that track out); an empty track plays the stream outside any track.
// Returns the stream; empty for a name that no stream resource registered.
SharedPtr<Stream> playStreamOnTrack(const std::string& streamName, Clock* clock, const std::string& track,
                                    std::uint32_t fadeMs);

} // namespace kesto
