// The SDL host's sound output on SDL's dummy driver: its audio thread pulls
// the mixer while the main thread changes buffers (the thread sanitizer
// build checks the sharing).

#include "platform/compat/dsound.h"
#include "platform/compat/host.h"
#include "platform/compat/host_sdl.h"
#include "platform/compat/testing.h"
#include "tests/support/wave_files.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(SdlAudioThread, TheDummyDriversThreadMixesWhatTheMainThreadPlays)
{
    // No display and no sound card: SDL's dummy drivers for both.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    compat::options().audioDummyDriver = true;
    compat::installHost(compat::makeSdlHost());

    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    EXPECT_GT(compat::host().audioLatencyFrames(), 0);
    kesto::test::PcmFormat mono;
    std::string samples = kesto::test::toneBytes(mono, 1000.0, 4800, 12000.0);
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 48000, 96000, 2, 16, 0};
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0x80E0, static_cast<DWORD>(samples.size()), 0, &format, {}};
    IDirectSoundBuffer8* voice = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &voice, nullptr), DS_OK);
    void* region = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(voice->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memcpy(region, samples.data(), bytes);
    voice->Unlock(region, bytes, nullptr, 0);
    ASSERT_EQ(voice->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

    // Waits (bounded) for the audio thread to move the write cursor on,
    // changing the volume meanwhile.
    DWORD start = 0;
    voice->GetCurrentPosition(nullptr, &start);
    DWORD write = start;
    for (int wait = 0; wait < 500 && write == start; ++wait) {
        voice->SetVolume(-(wait % 100));
        SDL_Delay(10);
        voice->GetCurrentPosition(nullptr, &write);
    }
    EXPECT_NE(write, start) << "the audio thread never pulled";

    voice->Stop();
    voice->Release();
    device->Release();
    EXPECT_EQ(compat::liveDirectSoundObjects(), 0);
    compat::installHost(nullptr);
}

} // namespace
