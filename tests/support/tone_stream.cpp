/*
 * Plays a generated sine through a looping DirectSound buffer, which exists only while the stream
 * sounds. The first play creates, fills and starts the buffer; later plays only adjust the count,
 * and stop releases the buffer once the count is back at zero.
 */
#include "tests/support/tone_stream.h"

#include "platform/audio/audio.h"
#include "platform/compat/dsound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace kesto::test {
namespace {

constexpr int kRate = 48000;

} // namespace

ToneStream::ToneStream(std::string streamName, int hertz) : hertz_(hertz)
{
    name = std::move(streamName);
}

ToneStream::~ToneStream()
{
    release();
}

void ToneStream::play(float groupVolume, Clock* onClock)
{
    // A stream already playing keeps its one buffer. Further plays are counted, so each needs its
    // own stop, unless the stream loops.
    if (playCount > 0) {
        if (!loop)
            ++playCount;
        return;
    }
    if (!audioDevice)
        return;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_CTRLVOLUME;
    // One second of 16-bit mono: 48000 frames of 2 bytes, 96000 bytes in all.
    desc.dwBufferBytes = kRate * 2;
    desc.lpwfxFormat = &format;
    if (FAILED(audioDevice->CreateSoundBuffer(&desc, &buffer_, nullptr)) || !buffer_)
        return;
    std::vector<std::int16_t> samples(kRate);
    // A whole-numbered frequency completes whole periods in the buffer, so the loop's end meets
    // its start without a click.
    for (int frame = 0; frame < kRate; ++frame)
        samples[static_cast<std::size_t>(frame)] =
            static_cast<std::int16_t>(16000.0 * std::sin(2.0 * std::numbers::pi * hertz_ * frame / kRate));
    void* region = nullptr;
    DWORD bytes = 0;
    if (SUCCEEDED(buffer_->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        std::memcpy(region, samples.data(), std::min<DWORD>(bytes, kRate * 2));
        buffer_->Unlock(region, bytes, nullptr, 0);
    }
    buffer_->SetVolume(volumeToAttenuation(volume * baseVolume * fade * groupVolume));
    buffer_->Play(0, 0, DSBPLAY_LOOPING);
    // Set only once the buffer exists, so a failed creation does not leave the stream counted as
    // playing.
    playCount = 1;
    clock = onClock;
}

void ToneStream::stop(bool force)
{
    Stream::stop(force);
    // The count is read after the base class has handled the stop; while plays remain, the tone
    // goes on.
    if (playCount == 0)
        release();
}

void ToneStream::setVolume(float effective)
{
    if (buffer_)
        buffer_->SetVolume(volumeToAttenuation(effective));
}

void ToneStream::release()
{
    if (!buffer_)
        return;
    buffer_->Stop();
    buffer_->Release();
    buffer_ = nullptr;
}

ToneStream* registerToneStream(const std::string& streamName, int hertz, const std::string& track,
                               std::uint64_t ownerId)
{
    auto* stream = new ToneStream(streamName, hertz);
    stream->track = track;
    // The map entry's shared pointer takes ownership, so the returned pointer is good only while
    // something still holds the stream. An entry already under this name is replaced.
    streamMap()[streamName] = RegisteredStream{ownerId, SharedPtr<Stream>(stream)};
    return stream;
}

} // namespace kesto::test
