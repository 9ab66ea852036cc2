#include "platform/compat/sdl_audio.h"

#include "platform/compat/testing.h"

#include <algorithm>

namespace compat {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr Uint16 kDeviceFrames = 1024;

} // namespace

bool SdlAudio::open(AudioPull pull)
{
    if (device_)
        return false;
    // A test or a machine without a sound card asks for the driver that
    // plays into nothing on a thread of its own.
    if (options().audioDummyDriver)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    pull_ = pull;
    scratch_.assign(static_cast<std::size_t>(kDeviceFrames) * kChannels, 0);
    // SDL converts when the device differs, so the callback always sees the
    // format asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    latency_ = obtained.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close()
{
    if (!device_)
        return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    pull_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes)
{
    auto& audio = *static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    const int chunk = static_cast<int>(audio.scratch_.size() / kChannels);
    while (frames > 0) {
        int now = std::min(frames, chunk);
        audio.pull_(audio.scratch_.data(), now);
        for (int i = 0; i < now * kChannels; ++i)
            out[i] = static_cast<float>(audio.scratch_[static_cast<std::size_t>(i)]) * (1.0f / 32768.0f);
        out += now * kChannels;
        frames -= now;
    }
}

} // namespace compat
