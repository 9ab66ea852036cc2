// The DirectSound-shaped device and its mixer on the headless host: what it
// refuses, how Lock splits a wrapping range, and what the capture holds.

#include "platform/compat/dsound.h"
#include "platform/compat/testing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wave_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kesto::test::PcmFormat;

// The block align and byte rate are derived, so the result is consistent by construction: 48000 Hz
// with 2-byte frames gives 96000 bytes per second. Tests that need a bad format spoil a copy of
// this one.
WAVEFORMATEX formatOf(const PcmFormat& pcm)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(pcm.channels);
    format.nSamplesPerSec = static_cast<DWORD>(pcm.rate);
    format.nBlockAlign = static_cast<WORD>(pcm.blockAlign());
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.wBitsPerSample = static_cast<WORD>(pcm.bits);
    return format;
}

// Gives each test a fixed virtual clock and an empty capture, and owns the device and the buffers
// made through it. Sound advances only as a test moves the virtual time, which is what makes exact
// cursor and sample counts possible.
class CompatSound : public ::testing::Test {
protected:
    CompatSound()
    {
        compat::useVirtualTime(1000);
        compat::clearAudioCapture();
    }

    ~CompatSound() override
    {
        // Buffers go before the device that made them. The live object count is read last, so a
        // reference leaked by any test of this fixture shows up here as a failure.
        for (IDirectSoundBuffer8* buffer : buffers_)
            buffer->Release();
        if (device_)
            device_->Release();
        EXPECT_EQ(compat::liveDirectSoundObjects(), 0);
    }

    // Creates the device on first use and then returns the same one. Because construction is
    // delayed, a test can arm a creation fault and call DirectSoundCreate8 itself before the
    // fixture does.
    IDirectSound8* device()
    {
        if (!device_) {
            EXPECT_EQ(DirectSoundCreate8(nullptr, &device_, nullptr), DS_OK);
        }
        return device_;
    }

    // A buffer holding the bytes, kept to the end of the test.
    IDirectSoundBuffer8* buffer(const PcmFormat& pcm, const std::string& bytes)
    {
        WAVEFORMATEX format = formatOf(pcm);
        // DSBCAPS_CTRLVOLUME is needed because DirectSound ties SetVolume to that flag, and
        // several tests change the volume of buffers made here.
        DSBUFFERDESC description{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, static_cast<DWORD>(bytes.size()), 0,
                                 &format, {}};
        IDirectSoundBuffer8* made = nullptr;
        EXPECT_EQ(device()->CreateSoundBuffer(&description, &made, nullptr), DS_OK);
        if (!made)
            return nullptr;
        void* region = nullptr;
        DWORD size = 0;
        // DSBLOCK_ENTIREBUFFER ignores the offset and size arguments and yields one region from
        // the start, so no second pointer is needed. The copy uses the size Lock reports, which
        // should equal the size of the bytes passed in.
        EXPECT_EQ(made->Lock(0, 0, &region, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::memcpy(region, bytes.data(), size);
        made->Unlock(region, size, nullptr, 0);
        // Only successfully created buffers reach the list, so the destructor can release each
        // entry without a null check.
        buffers_.push_back(made);
        return made;
    }

    IDirectSound8* device_ = nullptr;
    std::vector<IDirectSoundBuffer8*> buffers_;
};

TEST_F(CompatSound, MalformedDescriptionsAndVolumesAreRefused)
{
    WAVEFORMATEX good = formatOf({});
    // Each row damages one property of a valid description, so the expected error can be tied to
    // that property. Format faults give DSERR_BADFORMAT, while faults in the description itself
    // give DSERR_INVALIDPARAM. The size of 36 is the structure with a 4-byte format pointer (16 +
    // 4 + 16); with an 8-byte pointer it is 40.
    const struct {
        const char* name;
        void (*spoil)(DSBUFFERDESC&, WAVEFORMATEX&);
        HRESULT expected;
    } cases[] = {
        {"no channels", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nChannels = 0; }, DSERR_BADFORMAT},
        {"nine channels", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nChannels = 9; }, DSERR_BADFORMAT},
        {"block align 0", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nBlockAlign = 0; }, DSERR_BADFORMAT},
        {"not PCM", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.wFormatTag = 3; }, DSERR_BADFORMAT},
        {"24 bits", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.wBitsPerSample = 24; }, DSERR_BADFORMAT},
        {"rate 0", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nSamplesPerSec = 0; }, DSERR_BADFORMAT},
        {"32-bit size", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwSize = 36; }, DSERR_INVALIDPARAM},
        {"no format", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.lpwfxFormat = nullptr; }, DSERR_INVALIDPARAM},
        {"primary", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwFlags |= DSBCAPS_PRIMARYBUFFER; }, DSERR_INVALIDPARAM},
        {"too small", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = 2; }, DSERR_INVALIDPARAM},
        {"part frame", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = 7; }, DSERR_INVALIDPARAM},
    };
    for (const auto& c : cases) {
        WAVEFORMATEX format = good;
        DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0x80E0, 64, 0, &format, {}};
        c.spoil(description, format);
        // Starts as a non-null dummy that is never dereferenced, so the null check below proves
        // that a refused creation clears the output pointer.
        IDirectSoundBuffer8* made = reinterpret_cast<IDirectSoundBuffer8*>(&format);
        EXPECT_EQ(device()->CreateSoundBuffer(&description, &made, nullptr), c.expected) << c.name;
        EXPECT_EQ(made, nullptr) << c.name;
    }

    IDirectSoundBuffer8* voice = buffer({}, std::string(64, '\0'));
    // Volume is in hundredths of a decibel from -10000 to 0, so both values just outside the range
    // are refused and the lower limit itself is accepted.
    EXPECT_EQ(voice->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->SetVolume(-10000), DS_OK);
    LONG volume = 1;
    EXPECT_EQ(voice->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -10000);
    EXPECT_EQ(device()->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(device()->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
}

TEST_F(CompatSound, ALockPastTheEndWrapsIntoASecondRegion)
{
    IDirectSoundBuffer8* voice = buffer({}, std::string(400, '\0'));
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    // In a 400-byte buffer, 200 bytes from offset 300 split into bytes 300 to 399 and then 0 to
    // 99. The second region starts at the buffer's base, hence the pointer difference of 300.
    ASSERT_EQ(voice->Lock(300, 200, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(firstBytes, 100u);
    EXPECT_EQ(secondBytes, 100u);
    EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(second), 300);
    EXPECT_EQ(voice->Unlock(first, firstBytes, second, secondBytes), DS_OK);
    // The second pointer and size still hold values from the wrapped lock, so this also shows that
    // Lock resets them when the range fits in one piece.
    ASSERT_EQ(voice->Lock(0, 200, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(firstBytes, 200u);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(secondBytes, 0u);
    // An offset equal to the buffer size is refused, not wrapped to 0, and so is a length one byte
    // over the buffer.
    EXPECT_EQ(voice->Lock(400, 4, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->Lock(0, 401, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->Unlock(first, 401, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(CompatSound, FormatsMixToStereoAtTheirGainAndSaturate)
{
    // One frame of constant sound per format, played looping for 1 ms.
    auto constant = [](const PcmFormat& pcm, std::vector<int> values) {
        std::string bytes;
        for (int frame = 0; frame < 4; ++frame) {
            for (int value : values) {
                if (pcm.bits == 8) {
                    // 8-bit PCM is unsigned around 128, so 2560 becomes 138 and -5120 becomes 108.
                    // The mixer has to scale these back to the 16-bit range.
                    bytes.push_back(static_cast<char>(value / 256 + 128));
                } else {
                    // 16-bit samples are stored low byte first: 1000 is 0x03E8 and becomes E8 then
                    // 03.
                    bytes.push_back(static_cast<char>(value & 0xFF));
                    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
                }
            }
        }
        return bytes;
    };
    // Levels are on the 16-bit scale. Four channels average in pairs: (1000 + 3000) / 2 = 2000 on
    // the left and (200 + 400) / 2 = 300 on the right. A volume of -602 is -6.02 dB, a gain of
    // about 0.5, so 20000 becomes 10000. Constant input makes the 22050 Hz row independent of how
    // samples are interpolated.
    const struct {
        const char* name;
        PcmFormat format;
        std::vector<int> channels;
        LONG volume;
        int left;
        int right;
    } cases[] = {
        {"mono 16", {1, 48000, 16}, {1000}, 0, 1000, 1000},
        {"stereo 16", {2, 48000, 16}, {1000, -2000}, 0, 1000, -2000},
        {"stereo 8", {2, 48000, 8}, {256 * 10, -256 * 20}, 0, 2560, -5120},
        {"four channels fold even left, odd right", {4, 48000, 16}, {1000, 200, 3000, 400}, 0, 2000, 300},
        {"half", {1, 48000, 16}, {20000}, -602, 10000, 10000},
        {"silence is exact", {1, 48000, 16}, {32767}, -10000, 0, 0},
        {"another rate", {1, 22050, 16}, {1200}, 0, 1200, 1200},
    };
    for (const auto& c : cases) {
        compat::clearAudioCapture();
        IDirectSoundBuffer8* voice = buffer(c.format, constant(c.format, c.channels));
        ASSERT_EQ(voice->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(voice->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        compat::advanceVirtualTime(1);
        // The buffer lives until the fixture is destroyed, so without this stop it would keep
        // looping into the next case's mix.
        voice->Stop();
        const std::vector<std::int16_t>& capture = compat::audioCapture();
        // One millisecond at 48000 Hz is 48 stereo frames, or 96 interleaved samples. Indexes 40
        // and 41 are the left and right samples of frame 20, with a tolerance of 1 for rounding.
        ASSERT_EQ(capture.size(), 96u) << c.name;
        EXPECT_NEAR(capture[40], c.left, 1) << c.name;
        EXPECT_NEAR(capture[41], c.right, 1) << c.name;
    }

    // Two loud voices sum past the 16-bit range and stop at its ends.
    compat::clearAudioCapture();
    PcmFormat mono{1, 48000, 16};
    buffer(mono, constant(mono, {30000}))->Play(0, 0, DSBPLAY_LOOPING);
    buffer(mono, constant(mono, {30000}))->Play(0, 0, DSBPLAY_LOOPING);
    compat::advanceVirtualTime(1);
    // The sum of 60000 has to clamp to 32767; wrapping around in 16 bits would give a negative
    // sample.
    EXPECT_EQ(compat::audioCapture()[10], 32767);
}

TEST_F(CompatSound, OneShotBuffersStopAtTheirEndAndLoopingOnesWrap)
{
    PcmFormat mono{1, 48000, 16};
    std::string bytes = kesto::test::toneBytes(mono, 1000.0, 72, 8000.0); // 1.5 ms
    IDirectSoundBuffer8* once = buffer(mono, bytes);
    IDirectSoundBuffer8* looping = buffer(mono, bytes);
    ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(looping->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    compat::advanceVirtualTime(1);
    DWORD play = 0;
    DWORD write = 0;
    ASSERT_EQ(once->GetCurrentPosition(&play, &write), DS_OK);
    // After 1 ms the cursor has moved 48 frames of 2 bytes, still short of the 72-frame end.
    EXPECT_EQ(write, 48u * 2);
    EXPECT_EQ(play, write) << "no latency headless";
    // The second millisecond brings the total to 96 frames. The one-shot buffer ends at frame 72,
    // while the looping one continues at frame 24, byte 48.
    compat::advanceVirtualTime(1);
    DWORD status = 0;
    once->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "stopped at its end";
    looping->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    looping->GetCurrentPosition(&play, &write);
    EXPECT_EQ(write, (96u - 72u) * 2) << "wrapped to the start";

    // The latency option puts the play cursor behind the write cursor.
    compat::options().audioLatencyFrames = 10;
    looping->GetCurrentPosition(&play, &write);
    // The write cursor stays at frame 24, so 10 frames of latency put the play cursor at frame 14,
    // byte 28.
    EXPECT_EQ(play, (96u - 72u - 10u) * 2);
    // The options outlive this test's fixture, so the latency goes back to 0 for later tests.
    compat::options().audioLatencyFrames = 0;
}

TEST_F(CompatSound, DuplicatesShareSamplesAndVolumeWithACursorOfTheirOwn)
{
    PcmFormat mono{1, 48000, 16};
    IDirectSoundBuffer8* original = buffer(mono, kesto::test::toneBytes(mono, 1000.0, 480, 8000.0));
    ASSERT_EQ(original->SetVolume(-600), DS_OK);
    ASSERT_EQ(original->Play(0, 0, 0), DS_OK);
    compat::advanceVirtualTime(2);
    IDirectSoundBuffer8* copy = nullptr;
    ASSERT_EQ(device()->DuplicateSoundBuffer(original, &copy), DS_OK);
    // The duplicate is a reference of its own, so it joins the list to be released before the live
    // object count is checked.
    buffers_.push_back(copy);
    LONG volume = 0;
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, -600);
    // Starts at 1 so that a zero must come from the call. The original is 2 ms into its 10 ms tone
    // by now, so 0 shows that the duplicate did not inherit its position.
    DWORD write = 1;
    copy->GetCurrentPosition(nullptr, &write);
    EXPECT_EQ(write, 0u);

    // A write through the original is heard through the duplicate.
    void* region = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(original->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memset(region, 0, bytes);
    original->Unlock(region, bytes, nullptr, 0);
    // Stopping the original and then clearing the capture leaves the duplicate as the only source
    // of what is measured next.
    original->Stop();
    compat::clearAudioCapture();
    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
    compat::advanceVirtualTime(2);
    EXPECT_EQ(kesto::test::leftRms(compat::audioCapture(), 0, 96), 0.0);

    // The capture as a file to listen to: a 44-byte header, then the frames.
    kesto::test::TempFolder folder;
    ASSERT_TRUE(compat::audioWav(folder.pathOf("capture.wav")));
    std::string written = folder.read("capture.wav");
    // Two milliseconds give 96 frames of 4 bytes, two 16-bit channels each, so the file is 44 +
    // 384 = 428 bytes.
    EXPECT_EQ(written.size(), 44u + 96u * 4u);
    EXPECT_EQ(written.substr(0, 4), "RIFF");
}

TEST_F(CompatSound, FaultsFailCreationAndALostBufferRefusesUntilRestored)
{
    compat::failNext(compat::Fault::DirectSoundCreate8);
    IDirectSound8* none = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &none, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(none, nullptr);

    // The buffer is filled with ones so that the zeros found after the restore can only mean the
    // contents were lost.
    IDirectSoundBuffer8* voice = buffer({}, std::string(64, '\1'));
    compat::failNext(compat::Fault::SoundBufferLost);
    DWORD status = 0;
    voice->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    void* region = nullptr;
    DWORD bytes = 0;
    // The loss lasts beyond the call that reported it: Lock and Play keep failing until Restore
    // succeeds.
    EXPECT_EQ(voice->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_BUFFERLOST);
    EXPECT_EQ(voice->Play(0, 0, 0), DSERR_BUFFERLOST);
    // The armed fault applies to one call only, so the first Restore fails and the second one
    // succeeds.
    compat::failNext(compat::Fault::Restore);
    EXPECT_EQ(voice->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(voice->Restore(), DS_OK);
    EXPECT_EQ(voice->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(std::string(static_cast<char*>(region), bytes), std::string(64, '\0')) << "the samples were lost";

    WAVEFORMATEX format = formatOf({});
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0x80E0, 64, 0, &format, {}};
    IDirectSoundBuffer8* made = nullptr;
    compat::failNext(compat::Fault::CreateSoundBuffer);
    EXPECT_NE(device()->CreateSoundBuffer(&description, &made, nullptr), DS_OK);
    compat::failNext(compat::Fault::DuplicateSoundBuffer);
    EXPECT_NE(device()->DuplicateSoundBuffer(voice, &made), DS_OK);
    EXPECT_EQ(made, nullptr);
}

} // namespace
