#pragma once

#include "platform/compat/dsound.h"

#include <cstdint>

namespace kesto {

class OggDecoder;
class Stream;

// The size of a voice's looping buffer and, as an end position, "no end
// recorded".
inline constexpr std::uint32_t kVoiceBufferBytes = 131072;
inline constexpr std::uint32_t kNoVoiceEnd = kVoiceBufferBytes;
// Playback starts once every voice holds more than this.
inline constexpr std::uint32_t kPrebufferBytes = 32768;

// The sound device's looping buffer that one logical stream plays through,
// refilled every frame behind its play cursor.
struct StreamVoice {
    // A voice for the logical stream, 16-bit PCM of its channels and rate.
    StreamVoice(int serial, int channels, long rate);

    // The whole frames of the buffer: a format whose frame does not divide
    // the buffer's size plays through the largest buffer of whole frames
    // that fits in it.
    std::uint32_t bufferBytes() const;
    // A sixteenth of the buffer in frames: a refill waits until more than
    // this is free.
    std::uint32_t minFrames() const;

    int serial = 0;
    WAVEFORMATEX format{};
    DSBUFFERDESC bufferDesc{};
    // Null while the stream does not play.
    IDirectSoundBuffer8* buffer = nullptr;
    // Byte offset where the next samples go.
    std::uint32_t writePos = 0;
    // Byte offset where the sound ends; kNoVoiceEnd while no end is known.
    std::uint32_t endPos = kNoVoiceEnd;
    // Decoding found the end of the file.
    bool finished = false;
};

// Makes the buffers of every voice at the volume (0 to 1) and starts
// prebuffering; false when a buffer cannot be made (the stream stays
// silent).
bool startVoices(Stream& stream, float volume);
// Stops and releases every buffer and rewinds the decoder.
void stopVoices(Stream& stream);
// Gives every buffer the volume.
void setVoicesVolume(OggDecoder& decoder, float volume);

// Decodes into the free part of the buffer behind its play cursor, never
// into the part the device may still read; at the end of a one-shot file
// writes silence instead. True when anything was written.
bool fillVoice(StreamVoice& voice, OggDecoder& decoder, bool loop);
// Writes count bytes of silence at the write position; once the silence
// covers the recorded end, the play cursor has passed the last sample and
// the buffer is released.
void fillSilence(StreamVoice& voice, std::uint32_t count);
// Writes frames until the counter reaches the limit: each channel's sample,
// in order, as 16 bits; samples outside -1..1 are held at the limits and
// what is not a number is silence.
void convertSamples(std::uint32_t frameLimit, std::int16_t* destination, float* const* channels, int channelCount,
                    std::uint32_t& frameCounter);

} // namespace kesto
