// WAV files are read from disk and their format block handed to the sound
// device: generated files, every truncation of them and seeded mutations
// must be accepted or turned away without a read outside the file's bytes
// (each input lies in an allocation of exactly its size; the sanitizer build
// checks), and loading one always ends.

#include "platform/audio/audio.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_data.h"
#include "platform/compat/testing.h"
#include "tests/support/sound_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

// Checks the bytes where they lie alone in memory, and plays what passes.
void checkAndPlay(const std::string& bytes)
{
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    WaveLayout layout;
    if (checkWaveLayout(exact.get(), static_cast<std::uint32_t>(bytes.size()), layout) != WaveRejection::None)
        return;
    ASSERT_LE(std::uint64_t{layout.dataOffset} + layout.dataBytes, bytes.size());
    const WAVEFORMATEX& format = layout.format;
    DWORD size = format.nBlockAlign ? layout.dataBytes - layout.dataBytes % format.nBlockAlign : layout.dataBytes;
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0x80E0, size, 0, &layout.format, {}};
    IDirectSoundBuffer8* voice = nullptr;
    if (FAILED(audioDevice->CreateSoundBuffer(&description, &voice, nullptr)))
        return;
    void* region = nullptr;
    DWORD locked = 0;
    ASSERT_EQ(voice->Lock(0, 0, &region, &locked, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memcpy(region, exact.get() + layout.dataOffset, std::min<DWORD>(locked, size));
    voice->Unlock(region, locked, nullptr, 0);
    voice->Play(0, 0, DSBPLAY_LOOPING);
    compat::advanceVirtualTime(1);
    voice->Release();
}

// Loads the bytes as a wave file through the file layer: the load ends.
void load(test::SoundFixture& sound, const std::string& bytes)
{
    Wave* wave = sound.loadWave("fuzz", bytes, false);
    ASSERT_TRUE(wave->data);
    EXPECT_FALSE(wave->data->loadStep());
    wave->play(1.0f);
    waveMap().clear();
}

TEST(WaveDataFuzz, TruncatedAndMutatedFilesAreAcceptedOrTurnedAwayQuietly)
{
    test::SoundFixture sound;
    initAudio();
    ASSERT_TRUE(audioReady);
    std::vector<std::string> seeds;
    for (test::PcmFormat format : {test::PcmFormat{1, 48000, 16}, test::PcmFormat{2, 44100, 16},
                                   test::PcmFormat{1, 22050, 8}, test::PcmFormat{6, 8000, 16}})
        seeds.push_back(test::wavFile(format, test::toneBytes(format, 440.0, 40, 9000.0)));

    for (const std::string& seed : seeds) {
        for (std::size_t length = 0; length <= seed.size(); ++length)
            checkAndPlay(seed.substr(0, length));
        load(sound, seed.substr(0, seed.size() / 2));
    }

    std::mt19937 random(45);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = seeds[random() % seeds.size()];
        int changes = 1 + static_cast<int>(random() % 6);
        for (int change = 0; change < changes; ++change) {
            // Most changes land in the header, where the sizes and the
            // format are.
            std::size_t at = random() % 3 != 0 ? random() % 48 : random() % bytes.size();
            bytes[at] = static_cast<char>(random() & 0xFF);
        }
        checkAndPlay(bytes);
        if (round % 20 == 0)
            load(sound, bytes);
    }
}

} // namespace
} // namespace kesto
