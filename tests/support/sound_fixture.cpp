/*
 * Drives audio on virtual time, so tests hear only what they ask for by advancing the clock. Waves
 * are written to the fixture's folder, loaded to the end and kept in the wave map.
 */
#include "tests/support/sound_fixture.h"

#include "platform/audio/audio.h"
#include "platform/audio/wave_data.h"
#include "platform/compat/testing.h"

namespace kesto::test {

SoundFixture::SoundFixture()
{
    folder.enter();
    compat::useVirtualTime(1000);
    compat::clearAudioCapture();
}

SoundFixture::~SoundFixture()
{
    shutdownAudio();
}

Wave* SoundFixture::loadWave(const std::string& name, const std::string& file, bool loop, int group)
{
    folder.write("kesto_win/waves/" + name + ".wav", file);
    // A wave loaded before under the name would be shared from the cache.
    waveMap().erase(name);
    SharedPtr<Wave> wave = createWave(name, loop, 1.0f, group);
    if (!wave)
        return nullptr;
    waveMap()[name] = RegisteredWave{0, wave};
    // Loading goes step by step; the limit of 100 keeps a wave that never finishes from hanging
    // the test.
    for (int poll = 0; poll < 100 && wave->data && wave->data->loadStep(); ++poll) {
    }
    return wave.get();
}

void SoundFixture::frame()
{
    compat::advanceVirtualTime(kFrameMilliseconds);
    updateAudio();
}

double SoundFixture::levelOver(int milliseconds)
{
    // The frame counts before and after the advance bound the newly captured stretch.
    std::size_t from = capturedFrames();
    compat::advanceVirtualTime(static_cast<DWORD>(milliseconds));
    return leftRms(compat::audioCapture(), from, capturedFrames());
}

} // namespace kesto::test
