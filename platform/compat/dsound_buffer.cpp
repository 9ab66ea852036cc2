// A secondary buffer: the samples the caller writes through Lock and Unlock,
// and its playing state, which the mixer reads under its lock.

#include "platform/compat/dsound_objects.h"
#include "platform/compat/host.h"
#include "platform/compat/testing.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace compat::dsound {
namespace {

// Bits a description may set. checkDescription refuses one with any other bit, so an unsupported
// request fails at creation instead of being silently ignored.
constexpr DWORD kKnownFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                              DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS | DSBCAPS_GLOBALFOCUS |
                              DSBCAPS_GETCURRENTPOSITION2;

// Establishes what the mixer relies on: a channel count from 1 to 8, a depth of 8 or 16 bits, a
// nonzero frame size to divide by, and a sample rate within the DirectSound limits.
HRESULT checkFormat(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return DSERR_BADFORMAT;
    if (format.nChannels < 1 || format.nChannels > 8)
        return DSERR_BADFORMAT;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return DSERR_BADFORMAT;
    // Frames must be packed without padding: 2 channels of 16 bits need a block of 2 * 16 / 8 = 4
    // bytes. frameAt computes its addresses on the same assumption.
    if (format.nBlockAlign == 0 || format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8)
        return DSERR_BADFORMAT;
    if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX)
        return DSERR_BADFORMAT;
    return DS_OK;
}

// Frames from the output's clock to the buffer's: how far play trails write.
DWORD latencyBytes(const Voice& voice)
{
    // The product is taken in 64 bits before dividing, so it can't overflow a DWORD. With a
    // latency of 960 output frames, a 24000 Hz buffer trails by 960 * 24000 / 48000 = 480 of its
    // own frames.
    std::uint64_t frames = static_cast<std::uint64_t>(host().audioLatencyFrames()) * voice.format.nSamplesPerSec /
                           kOutputRate;
    // Capping the distance at the buffer's length keeps the wrapped subtraction in
    // GetCurrentPosition from going below zero when the latency exceeds a short buffer.
    return static_cast<DWORD>(std::min<std::uint64_t>(frames, voice.frames) * voice.format.nBlockAlign);
}

bool inside(const void* pointer, DWORD bytes, const std::vector<std::uint8_t>& samples)
{
    auto* at = static_cast<const std::uint8_t*>(pointer);
    // The size test comes first because samples.size() - bytes is unsigned and would wrap for a
    // larger count. Comparing the offset with that remainder also avoids forming an end pointer
    // past the vector.
    return at >= samples.data() && bytes <= samples.size() &&
           static_cast<std::size_t>(at - samples.data()) <= samples.size() - bytes;
}

} // namespace

// Returned by reference so that the counted objects, which take this function as a template
// argument, and liveDirectSoundObjects all use the same count.
int& liveObjects()
{
    static int count = 0;
    return count;
}

HRESULT checkDescription(const DSBUFFERDESC& description)
{
    if (description.dwSize != sizeof(DSBUFFERDESC) || description.dwReserved != 0 || !description.lpwfxFormat)
        return DSERR_INVALIDPARAM;
    if ((description.dwFlags & ~kKnownFlags) != 0)
        return DSERR_INVALIDPARAM;
    if (description.dwBufferBytes < DSBSIZE_MIN || description.dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    // The format has to pass before the remainder below is taken, since checkFormat is what rules
    // out a zero nBlockAlign.
    HRESULT format = checkFormat(*description.lpwfxFormat);
    if (FAILED(format))
        return format;
    // A nonzero size that is a multiple of the block holds at least one whole frame, which
    // mixVoice asserts. A 4-byte buffer of 16-byte frames is refused here.
    if (description.dwBufferBytes % description.lpwfxFormat->nBlockAlign != 0)
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

// Expects a description that checkDescription has accepted: the format pointer is followed and its
// block size divided by without another test. The new voice stays silent until Play.
SoundBuffer::SoundBuffer(const DSBUFFERDESC& description) : flags_(description.dwFlags)
{
    auto samples = std::make_shared<std::vector<std::uint8_t>>(description.dwBufferBytes);
    voice_ = Mixer::instance().add(std::move(samples), *description.lpwfxFormat);
}

// The base isn't named in the initializer list, so it is default-constructed and the duplicate
// starts its own reference count. The samples are shared, not copied: a write through either
// buffer is heard in both, while position, playing state and later volume changes stay separate.
SoundBuffer::SoundBuffer(const SoundBuffer& original) : flags_(original.flags_)
{
    LONG volume;
    {
        std::lock_guard<std::mutex> guard(Mixer::instance().lock());
        volume = original.voice_->volume;
    }
    // Mixer::add takes the same non-recursive mutex, so the guard above must have ended by now or
    // this call would deadlock. The voice isn't playing yet, so its default gain is never heard
    // before the volume is set.
    voice_ = Mixer::instance().add(original.voice_->samples, original.voice_->format);
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    voice_->volume = volume;
    voice_->gain = gainOf(volume);
}

SoundBuffer::~SoundBuffer()
{
    // Taking the voice out waits for a mix in progress. The samples live on as long as a
    // duplicate's voice still holds them.
    Mixer::instance().remove(voice_);
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write)
{
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    // The upper 32 bits of the position are the whole frame; the fraction is dropped, so the write
    // cursor falls on a frame boundary.
    DWORD writeAt = static_cast<DWORD>(voice_->position >> 32) * voice_->format.nBlockAlign;
    DWORD behind = latencyBytes(*voice_);
    // A looping buffer's play cursor wraps to the end: in 1000 bytes, a write cursor at 100
    // trailed by 300 gives 100 + 1000 - 300 = 800. A one-shot buffer has nothing before its start,
    // so it stays at 0.
    DWORD playAt = writeAt >= behind ? writeAt - behind : (voice_->looping ? writeAt + bytes() - behind : 0);
    if (play)
        *play = playAt;
    if (write)
        *write = writeAt;
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    if ((flags_ & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    *volume = voice_->volume;
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    bool loses = shouldFail(Fault::SoundBufferLost);
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    if (loses && !voice_->lost) {
        // What the buffer held is gone until the owner writes it again.
        voice_->lost = true;
        std::memset(voice_->samples->data(), 0, voice_->samples->size());
    }
    *status = 0;
    if (voice_->lost)
        *status |= DSBSTATUS_BUFFERLOST;
    if (voice_->playing)
        *status |= DSBSTATUS_PLAYING | (voice_->looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                          DWORD* secondBytes, DWORD flags)
{
    if (!first || !firstBytes)
        return DSERR_INVALIDPARAM;
    std::vector<std::uint8_t>& samples = *voice_->samples;
    DWORD size = this->bytes();
    // GetCurrentPosition locks the mixer itself, so it must be called before the guard further
    // down is taken.
    if (flags & DSBLOCK_FROMWRITECURSOR)
        GetCurrentPosition(nullptr, &offset);
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = flags & DSBLOCK_FROMWRITECURSOR ? offset : 0;
        bytes = size;
    }
    if (bytes == 0 || bytes > size || offset >= size)
        return DSERR_INVALIDPARAM;
    {
        std::lock_guard<std::mutex> guard(Mixer::instance().lock());
        if (voice_->lost)
            return DSERR_BUFFERLOST;
    }
    // A range running past the end is split in two. With 1000 bytes, offset 900 and 300 requested,
    // the first part is 100 bytes and the second is 200 from the start. A caller passing no second
    // pointer gets only the first part.
    DWORD head = std::min(bytes, size - offset);
    *first = samples.data() + offset;
    *firstBytes = head;
    if (second)
        *second = bytes > head ? samples.data() : nullptr;
    if (secondBytes)
        *secondBytes = second && bytes > head ? bytes - head : 0;
    return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD, DWORD flags)
{
    if (reserved != 0 || (flags & ~DSBPLAY_LOOPING) != 0)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    if (voice_->lost)
        return DSERR_BUFFERLOST;
    // The position is left alone, so Play resumes where Stop left off; on a buffer already playing
    // it only changes the looping state.
    voice_->playing = true;
    voice_->looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position)
{
    if (position >= bytes())
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    // Dividing first rounds down to a whole frame, so byte 7 of a 4-byte-block buffer selects
    // frame 1. The shift clears the fraction.
    voice_->position = static_cast<std::uint64_t>(position / voice_->format.nBlockAlign) << 32;
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume)
{
    if ((flags_ & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    // Volume is kept for GetVolume and duplication, gain is what the mixer multiplies by; both
    // change under one lock so they always agree.
    voice_->volume = volume;
    voice_->gain = gainOf(volume);
    return DS_OK;
}

HRESULT SoundBuffer::Stop()
{
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    voice_->playing = false;
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes)
{
    // Nothing is copied back, since Lock hands out pointers into the samples themselves. Unlock
    // only checks that the ranges lie inside the buffer.
    const std::vector<std::uint8_t>& samples = *voice_->samples;
    if (!first || !inside(first, firstBytes, samples))
        return DSERR_INVALIDPARAM;
    if (second && !inside(second, secondBytes, samples))
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT SoundBuffer::Restore()
{
    if (shouldFail(Fault::Restore))
        return DSERR_BUFFERLOST;
    std::lock_guard<std::mutex> guard(Mixer::instance().lock());
    // Only the flag is cleared. The samples stay zeroed from the loss until the caller writes them
    // again, and a voice that was playing is mixed again from its old position.
    voice_->lost = false;
    return DS_OK;
}

} // namespace compat::dsound
