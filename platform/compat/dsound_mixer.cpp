/*
 * Mixes the registered voices into 16-bit stereo at the output rate. The audio callback enters
 * through pull and mix, which holds the lock for the whole request and works in blocks: clear the
 * sums, let each playing voice add to them, then saturate. mixVoice picks a mixRun specialized by
 * sample depth and channel count, which interpolates between source frames and advances the
 * voice's position, so the next block continues where this one ended. Buffers register voices
 * through add and change them under the same lock.
 */
#include "platform/compat/dsound_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace compat::dsound {
namespace {

// Output frames summed per pass; the sums are allocated once, so the audio
// thread never allocates.
constexpr int kMixBlock = 1024;

// One source frame as a stereo pair of 16-bit-range values.
struct StereoFrame {
    std::int32_t left;
    std::int32_t right;
};

inline std::int32_t sampleAt(const std::uint8_t* bytes, int bits)
{
    // Unsigned 8-bit samples have their silence at 128. Subtracting it and scaling by 256 maps 0
    // to -32768, 128 to 0 and 255 to 32512.
    if (bits == 8)
        return (static_cast<std::int32_t>(*bytes) - 128) * 256;
    std::int16_t value;
    // Copied rather than read through a cast pointer, because the byte address carries no promise
    // of 16-bit alignment.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Mono plays on both sides; more than two channels fold the even ones to the
// left and the odd ones to the right, so nothing of the sound is dropped.
template <int Bits, int Channels>
inline StereoFrame frameAt(const std::uint8_t* base, std::uint32_t frame, int channels)
{
    constexpr int kBytes = Bits / 8;
    // A Channels of 0 means the count is known only at run time; for 1 and 2 it is a constant and
    // the branches below can fold away.
    const int count = Channels > 0 ? Channels : channels;
    const std::uint8_t* at = base + static_cast<std::size_t>(frame) * kBytes * count;
    if (count == 1) {
        std::int32_t value = sampleAt(at, Bits);
        return {value, value};
    }
    if (count == 2)
        return {sampleAt(at, Bits), sampleAt(at + kBytes, Bits)};
    std::int32_t sums[2] = {0, 0};
    for (int channel = 0; channel < count; ++channel)
        sums[channel & 1] += sampleAt(at + channel * kBytes, Bits);
    // Each side is averaged over its own channels, which keeps it in 16-bit range. With 3 channels
    // the left divides by 2 and the right by 1; count is at least 3 here, so neither divisor is
    // zero.
    return {sums[0] / ((count + 1) / 2), sums[1] / (count / 2)};
}

// The fraction has 15 bits so that the product fits in 32: the widest step, 65535 * 32767 =
// 2147385345, is just below the limit. From 0 to 1000 at 16384 gives 500.
inline std::int32_t between(std::int32_t from, std::int32_t to, std::int32_t fraction)
{
    return from + (((to - from) * fraction) >> 15);
}

template <int Bits, int Channels>
void mixRun(Voice& voice, std::int32_t* sums, int frames)
{
    const std::uint8_t* base = voice.samples->data();
    const int channels = voice.format.nChannels;
    const std::uint64_t end = static_cast<std::uint64_t>(voice.frames) << 32;
    // Below this position a frame and the next one both lie in the buffer.
    const std::uint64_t inner = static_cast<std::uint64_t>(voice.frames - 1) << 32;
    // Held in 64 bits because a full-scale sample times unity gain, 32768 * 65536, already exceeds
    // a signed 32-bit value.
    const std::int64_t gain = voice.gain;
    int done = 0;
    while (done < frames) {
        if (voice.position < inner) {
            // Rounds up to the number of outputs that start below inner, so the loop needs no
            // bounds check per frame. From position 0 with inner at 3.0 and a step of 1.5 that is
            // 2 outputs, at 0 and 1.5.
            std::uint64_t room = (inner - voice.position + voice.step - 1) / voice.step;
            int run = static_cast<int>(std::min<std::uint64_t>(room, static_cast<std::uint64_t>(frames - done)));
            std::uint64_t position = voice.position;
            std::int32_t* out = sums + 2 * done;
            for (int i = 0; i < run; ++i) {
                auto frame = static_cast<std::uint32_t>(position >> 32);
                // Keeps the top 15 of the 32 fraction bits: half a frame, 0x80000000, becomes
                // 16384.
                auto fraction = static_cast<std::int32_t>((position >> 17) & 0x7FFF);
                StereoFrame a = frameAt<Bits, Channels>(base, frame, channels);
                StereoFrame b = frameAt<Bits, Channels>(base, frame + 1, channels);
                out[2 * i] += static_cast<std::int32_t>((between(a.left, b.left, fraction) * gain) >> 16);
                out[2 * i + 1] += static_cast<std::int32_t>((between(a.right, b.right, fraction) * gain) >> 16);
                position += voice.step;
            }
            voice.position = position;
            done += run;
            continue;
        }
        // The last frame leads into the first when looping, else it holds.
        auto fraction = static_cast<std::int32_t>((voice.position >> 17) & 0x7FFF);
        StereoFrame a = frameAt<Bits, Channels>(base, voice.frames - 1, channels);
        StereoFrame b = voice.looping ? frameAt<Bits, Channels>(base, 0, channels) : a;
        sums[2 * done] += static_cast<std::int32_t>((between(a.left, b.left, fraction) * gain) >> 16);
        sums[2 * done + 1] += static_cast<std::int32_t>((between(a.right, b.right, fraction) * gain) >> 16);
        ++done;
        voice.position += voice.step;
        if (voice.position >= end) {
            if (!voice.looping) {
                // A one-shot buffer stops at its end, ready to play again.
                voice.playing = false;
                // Returning early leaves the rest of the block without this voice's contribution,
                // so it is silent there.
                voice.position = 0;
                return;
            }
            // The remainder keeps the fractional overshoot, and still lands inside a buffer
            // shorter than one step, where subtracting the length once might not.
            voice.position %= end;
        }
    }
}

template <int Bits>
void mixRunOfBits(Voice& voice, std::int32_t* sums, int frames)
{
    switch (voice.format.nChannels) {
    case 1:
        mixRun<Bits, 1>(voice, sums, frames);
        break;
    case 2:
        mixRun<Bits, 2>(voice, sums, frames);
        break;
    default:
        mixRun<Bits, 0>(voice, sums, frames);
        break;
    }
}

} // namespace

// The bottom of the range needs its own case: the formula would round 65536 * 10^-5 = 0.66 up to 1
// instead of silence. A volume of -2000 gives a tenth, 6554.
std::int32_t gainOf(LONG volume)
{
    if (volume <= DSBVOLUME_MIN)
        return 0;
    if (volume >= DSBVOLUME_MAX)
        return 65536;
    return static_cast<std::int32_t>(std::lround(65536.0 * std::pow(10.0, volume / 2000.0)));
}

Mixer::Mixer() : sums_(2 * kMixBlock) {}

Mixer& Mixer::instance()
{
    static Mixer mixer;
    return mixer;
}

std::shared_ptr<Voice> Mixer::add(std::shared_ptr<std::vector<std::uint8_t>> samples, const WAVEFORMATEX& format)
{
    auto voice = std::make_shared<Voice>();
    voice->format = format;
    // Must be read before samples is moved from on the next line.
    voice->frames = static_cast<std::uint32_t>(samples->size() / format.nBlockAlign);
    voice->samples = std::move(samples);
    // Source frames advanced per output frame: 24000 Hz gives 0.5, or 0x80000000. The voice is
    // complete before it joins the list under the lock.
    voice->step = (static_cast<std::uint64_t>(format.nSamplesPerSec) << 32) / kOutputRate;
    std::lock_guard<std::mutex> guard(lock_);
    voices_.push_back(voice);
    return voice;
}

void Mixer::remove(const std::shared_ptr<Voice>& voice)
{
    std::lock_guard<std::mutex> guard(lock_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void Mixer::mixVoice(Voice& voice, int frames)
{
    // With no frames, frames - 1 in mixRun would wrap around, and a zero step would be a division
    // by zero.
    assert(voice.frames > 0 && voice.step > 0);
    if (voice.format.wBitsPerSample == 8)
        mixRunOfBits<8>(voice, sums_.data(), frames);
    else
        mixRunOfBits<16>(voice, sums_.data(), frames);
}

void Mixer::mix(std::int16_t* out, int frames)
{
    std::lock_guard<std::mutex> guard(lock_);
    while (frames > 0) {
        // A request for 2500 frames runs as blocks of 1024, 1024 and 452, so sums_ never has to
        // grow.
        int block = std::min(frames, kMixBlock);
        std::fill(sums_.begin(), sums_.begin() + 2 * block, 0);
        for (const std::shared_ptr<Voice>& voice : voices_) {
            if (voice->playing && !voice->lost)
                mixVoice(*voice, block);
        }
        // Clamped only after all voices are summed: two at 30000 make 60000 and come out as 32767,
        // while opposite peaks can still cancel.
        for (int i = 0; i < 2 * block; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(sums_[static_cast<std::size_t>(i)], -32768, 32767));
        out += 2 * block;
        frames -= block;
    }
}

// Static, so it can be handed to the host as a plain function when the first device opens the
// audio output.
void Mixer::pull(std::int16_t* out, int frames)
{
    instance().mix(out, frames);
}

} // namespace compat::dsound
