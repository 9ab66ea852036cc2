#include "platform/audio/stream_update.h"

#include "core/clock.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream.h"

#include <algorithm>

namespace kesto {
namespace {

bool allFinished(const OggDecoder& decoder)
{
    return std::all_of(decoder.voices.begin(), decoder.voices.end(),
                       [](const StreamVoice& voice) { return voice.finished; });
}

// Fills every voice until it holds enough to start; true once all do.
bool prebuffer(OggDecoder& decoder, bool loop)
{
    bool ready = true;
    for (StreamVoice& voice : decoder.voices) {
        while (voice.writePos <= kPrebufferBytes && fillVoice(voice, decoder, loop)) {
        }
        if (voice.writePos <= kPrebufferBytes)
            ready = false;
    }
    // A loop shorter than the prebuffer goes round again before it starts.
    if (!ready && loop && allFinished(decoder))
        decoder.rewind();
    return ready;
}

void playVoices(OggDecoder& decoder)
{
    for (StreamVoice& voice : decoder.voices) {
        if (voice.buffer)
            voice.buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
}

} // namespace

bool openStreamStep(Stream& stream)
{
    OggDecoder* decoder = stream.decoder.get();
    if (!decoder)
        return false;
    if (decoder->openStep())
        return true;
    if (decoder->voices.empty()) {
        for (auto& [serial, state] : decoder->streams) {
            if (!state->unusable)
                decoder->voices.emplace_back(serial, state->info.channels, state->info.rate);
        }
    }
    return false;
}

void streamUpdate(Stream& stream)
{
    OggDecoder* decoder = stream.decoder.get();
    if (!decoder)
        return;
    decoder->reader.fill();
    if (stream.playCount == 0)
        return;
    bool clockPaused = stream.clock && stream.clock->isPaused();

    if (decoder->prebuffering) {
        if (!prebuffer(*decoder, stream.loop) || clockPaused)
            return;
        playVoices(*decoder);
        decoder->prebuffering = false;
        decoder->paused = false;
    }

    if (decoder->paused != clockPaused) {
        decoder->paused = clockPaused;
        if (clockPaused) {
            for (StreamVoice& voice : decoder->voices) {
                if (voice.buffer)
                    voice.buffer->Stop();
            }
        } else {
            playVoices(*decoder);
        }
    }

    bool finished = allFinished(*decoder);
    bool anyBuffer = false;
    for (StreamVoice& voice : decoder->voices) {
        if (voice.buffer)
            fillVoice(voice, *decoder, stream.loop);
        anyBuffer = anyBuffer || voice.buffer != nullptr;
    }
    if (!finished)
        return;
    if (stream.loop) {
        // Decoding starts over while the buffers play on what they hold.
        decoder->rewind();
    } else if (!anyBuffer) {
        // The last sample has played: the stream is silent again, rewound,
        // and its reads go back to the ordinary queue.
        stream.playCount = 0;
        stopVoices(stream);
    }
}

} // namespace kesto
