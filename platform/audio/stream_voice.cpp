/*
 * Plays each logical stream of an Ogg file through its own looping device buffer, used as a ring.
 * startVoices creates the buffers and turns prebuffering on. After that fillVoice decodes into the
 * space the play cursor has left behind and advances writePos, the ring's write end. When a
 * one-shot file runs out, fillVoice records endPos and hands over to fillSilence, which zeroes the
 * ring behind the cursor and releases the buffer once it comes round to endPos. stopVoices
 * releases the buffers at once and rewinds the decoder, so a null buffer marks a voice that does
 * not play.
 */
#include "platform/audio/stream_voice.h"

#include "platform/audio/audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kesto {
namespace {

constexpr DWORD kStreamVoiceFlags =
    DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;

// The device may still read [play, write), which wraps past the buffer's end
// when write has wrapped and play has not.
bool insideReadRange(std::uint32_t position, DWORD play, DWORD write, std::uint32_t size)
{
    // Equal cursors reserve nothing, and a cursor outside the buffer would make the modular
    // distances below meaningless.
    if (play == write || play >= size || write >= size)
        return false;
    // Both distances are measured forward from play, so a wrapped range needs no special case:
    // with size 131072, play 130000 and write 2000 the range is 3072 bytes, and position 1000 lies
    // 2072 ahead, inside it.
    std::uint32_t ahead = (position + size - play) % size;
    std::uint32_t range = (write + size - play) % size;
    return ahead < range;
}

void releaseBuffer(StreamVoice& voice)
{
    voice.buffer->Stop();
    voice.buffer->Release();
    voice.buffer = nullptr;
}

} // namespace

StreamVoice::StreamVoice(int voiceSerial, int channels, long rate) : serial(voiceSerial)
{
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.nAvgBytesPerSec = static_cast<DWORD>(rate) * static_cast<DWORD>(channels) * 2;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    bufferDesc.dwSize = sizeof(DSBUFFERDESC);
    bufferDesc.dwFlags = kStreamVoiceFlags;
    // bufferBytes() divides by format.nBlockAlign, so the format must be filled in before this
    // line.
    bufferDesc.dwBufferBytes = bufferBytes();
    bufferDesc.dwReserved = 0;
    bufferDesc.lpwfxFormat = &format;
}

std::uint32_t StreamVoice::bufferBytes() const
{
    // Six channels make frames of 12 bytes: 131072 % 12 is 8, so the buffer is 131064 bytes. Whole
    // frames keep a sample frame from being split where the ring wraps.
    return format.nBlockAlign ? kVoiceBufferBytes - kVoiceBufferBytes % format.nBlockAlign : kVoiceBufferBytes;
}

std::uint32_t StreamVoice::minFrames() const
{
    // For 16-bit stereo this is 131072 / 4 = 32768 frames, shifted down to 2048.
    return format.nBlockAlign ? (kVoiceBufferBytes / format.nBlockAlign) >> 4 : 0;
}

bool startVoices(Stream& stream, float volume)
{
    OggDecoder* decoder = stream.decoder.get();
    if (!decoder || decoder->voices.empty() || !audioDevice)
        return false;
    for (StreamVoice& voice : decoder->voices) {
        // The ring starts empty at offset 0; an end left from an earlier play would make
        // fillSilence release the new buffer too early.
        voice.endPos = kNoVoiceEnd;
        voice.finished = false;
        voice.writePos = 0;
        // The record may have moved since it was made.
        voice.bufferDesc.lpwfxFormat = &voice.format;
        if (FAILED(audioDevice->CreateSoundBuffer(&voice.bufferDesc, &voice.buffer, nullptr)) || !voice.buffer) {
            voice.buffer = nullptr;
            // The buffers already made would never play.
            for (StreamVoice& made : decoder->voices) {
                if (made.buffer)
                    releaseBuffer(made);
            }
            return false;
        }
        voice.buffer->SetVolume(volumeToAttenuation(volume));
    }
    // Set only after every buffer exists, so a failed start leaves these flags as they were.
    decoder->prebuffering = true;
    decoder->paused = false;
    decoder->reader.startAtOnce = true;
    return true;
}

void stopVoices(Stream& stream)
{
    OggDecoder* decoder = stream.decoder.get();
    if (!decoder)
        return;
    for (StreamVoice& voice : decoder->voices) {
        if (voice.buffer)
            releaseBuffer(voice);
    }
    decoder->prebuffering = false;
    decoder->reader.startAtOnce = false;
    decoder->rewind();
}

void setVoicesVolume(OggDecoder& decoder, float volume)
{
    // Converted once, since all voices share the same volume.
    LONG attenuation = volumeToAttenuation(volume);
    for (StreamVoice& voice : decoder.voices) {
        if (voice.buffer)
            voice.buffer->SetVolume(attenuation);
    }
}

void convertSamples(std::uint32_t frameLimit, std::int16_t* destination, float* const* channels, int channelCount,
                    std::uint32_t& frameCounter)
{
    // The counter indexes the source and carries over between calls, while destination starts
    // afresh. That lets fillVoice continue the same decoded block in the second region of a
    // wrapped lock.
    for (; frameCounter < frameLimit; ++frameCounter) {
        for (int channel = 0; channel < channelCount; ++channel) {
            // A damaged packet may decode to anything, not a number included.
            float value = channels[channel][frameCounter];
            // clamp would let a NaN through, and converting that to an integer is undefined. After
            // clamping, 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16383.
            value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
            *destination++ = static_cast<std::int16_t>(value * 32767.0f);
        }
    }
}

void fillSilence(StreamVoice& voice, std::uint32_t count)
{
    if (!voice.buffer || count == 0)
        return;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    if (FAILED(voice.buffer->Lock(voice.writePos, count, &first, &firstBytes, &second, &secondBytes, 0)))
        return;
    std::memset(first, 0, firstBytes);
    if (second)
        std::memset(second, 0, secondBytes);
    const std::uint32_t size = voice.bufferBytes();
    // Forward distance from the write position to the end: endPos 1000 and writePos 130000 in a
    // ring of 131072 give 2072. It is 0 on the first silence, which starts right at the end; the
    // test below excludes 0 so the buffer is not released before its last samples have played.
    std::uint32_t toEnd = (voice.endPos + size - voice.writePos) % size;
    bool passedEnd = voice.endPos != kNoVoiceEnd && toEnd > 0 && toEnd <= firstBytes + secondBytes;
    // A second region means the lock wrapped to offset 0, so its length is the new position.
    voice.writePos = second && secondBytes ? secondBytes : (voice.writePos + firstBytes) % size;
    voice.buffer->Unlock(first, firstBytes, second, secondBytes);
    // Must follow Unlock, which still needs the buffer. Callers may find voice.buffer null
    // afterwards.
    if (passedEnd)
        releaseBuffer(voice);
}

bool fillVoice(StreamVoice& voice, OggDecoder& decoder, bool loop)
{
    StreamState* state = decoder.stateOf(voice.serial);
    if (!voice.buffer || !state)
        return false;
    DWORD play = 0;
    DWORD write = 0;
    if (FAILED(voice.buffer->GetCurrentPosition(&play, &write)))
        return false;
    const std::uint32_t size = voice.bufferBytes();
    if (insideReadRange(voice.writePos, play, write, size))
        return false;
    const std::uint32_t blockAlign = voice.format.nBlockAlign;
    const int channelCount = voice.format.nChannels;
    // Free bytes run from writePos forward to play. With play 4096 and writePos 8192 that is 4096
    // + 131072 - 8192 = 126976. Equal positions count as an empty ring, with the whole size free.
    std::uint32_t free = play + (play <= voice.writePos ? size : 0) - voice.writePos;
    if (free <= 1)
        return false;
    const std::uint32_t minFrames = voice.minFrames();
    // One byte is held back so that writePos never lands on play, which would make a full ring
    // look empty: 126976 free bytes give 31743 frames, not 31744.
    std::uint32_t frames = (free - 1) / blockAlign;
    bool wrote = false;
    while (frames > minFrames) {
        float** pcm = nullptr;
        // pcmout only shows the pending samples; they stay queued until vorbis_synthesis_read
        // takes them, so samples left over from an earlier call come first.
        int decoded = state->synthesisReady ? vorbis_synthesis_pcmout(&state->dsp, &pcm) : 0;
        if (decoded <= 0) {
            // A step without progress is the end only when consumedAll() agrees; otherwise the
            // call returns and a later one tries again.
            if (!decoder.decodeStep(*state)) {
                if (decoder.consumedAll()) {
                    voice.finished = true;
                    if (!loop) {
                        // Recorded once. Later calls arrive with writePos already moved on by
                        // silence, and storing it again would push the end ahead forever, so the
                        // buffer would never be released.
                        if (voice.endPos == kNoVoiceEnd)
                            voice.endPos = voice.writePos;
                        fillSilence(voice, blockAlign * frames);
                    }
                }
                return wrote;
            }
            // A packet can decode without yielding samples, as the first audio packet of a Vorbis
            // stream does. The call then ends with true although no samples were written.
            decoded = state->synthesisReady ? vorbis_synthesis_pcmout(&state->dsp, &pcm) : 0;
            if (decoded <= 0)
                return true;
        }
        // A file whose headers changed under a rewind cannot go on.
        if (state->info.channels != channelCount)
            return wrote;
        // Limited by both the decoded samples and the free space, so the lock never reaches the
        // play cursor.
        std::uint32_t count = std::min(static_cast<std::uint32_t>(decoded), frames);
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0;
        DWORD secondBytes = 0;
        if (FAILED(voice.buffer->Lock(voice.writePos, blockAlign * count, &first, &firstBytes, &second,
                                      &secondBytes, 0)))
            return wrote;
        std::uint32_t firstFrames = firstBytes / blockAlign;
        std::uint32_t secondFrames = second ? secondBytes / blockAlign : 0;
        std::uint32_t counter = 0;
        convertSamples(firstFrames, static_cast<std::int16_t*>(first), pcm, channelCount, counter);
        if (secondFrames)
            convertSamples(firstFrames + secondFrames, static_cast<std::int16_t*>(second), pcm, channelCount,
                           counter);
        voice.buffer->Unlock(first, firstBytes, second, secondBytes);
        std::uint32_t written = firstFrames + secondFrames;
        // Without this a lock too small for one frame would repeat the loop with nothing changed.
        if (written == 0)
            break;
        frames -= written;
        voice.writePos = secondFrames ? secondFrames * blockAlign : (voice.writePos + firstFrames * blockAlign) % size;
        // Takes only the frames copied; the rest of the decoded block waits for the next pass or
        // call.
        vorbis_synthesis_read(&state->dsp, static_cast<int>(written));
        wrote = true;
    }
    return wrote;
}

} // namespace kesto
