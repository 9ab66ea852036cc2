// The headless host's sound output: a memory capture that the mixer fills as
// virtual time advances, so tests read exactly what was played and when.

#include "platform/compat/dsound_mixer.h"
#include "platform/compat/host_null.h"
#include "platform/compat/testing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace compat {
namespace {

// Integer division, so a rate that is not a multiple of 1000 would lose a fraction of a frame in
// each virtual millisecond.
constexpr int kFramesPerMillisecond = dsound::kOutputRate / 1000;

struct NullAudio {
    AudioPull pull = nullptr;
    // Interleaved stereo: two entries make one frame.
    std::vector<std::int16_t> capture;
    std::vector<std::int16_t> scratch;
};

NullAudio& nullAudio()
{
    static NullAudio audio;
    return audio;
}

void putLittle(std::FILE* file, std::uint32_t value, int bytes)
{
    // Low byte first, as RIFF files need, whatever the byte order of the machine.
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

} // namespace

bool openNullAudio(AudioPull pull)
{
    nullAudio().pull = pull;
    return true;
}

// The capture stays, so it can still be read or written to a file after closing.
void closeNullAudio()
{
    nullAudio().pull = nullptr;
}

// Time that passes while no pull is set adds nothing to the capture, not even silence.
void virtualTimeAdvanced(DWORD milliseconds)
{
    NullAudio& audio = nullAudio();
    if (!audio.pull)
        return;
    // One millisecond at a time: a long sleep must not allocate its whole
    // span at once.
    for (DWORD ms = 0; ms < milliseconds; ++ms) {
        audio.scratch.resize(2 * kFramesPerMillisecond);
        audio.pull(audio.scratch.data(), kFramesPerMillisecond);
        // The limit counts frames and the vector counts samples, hence the factor two; a negative
        // limit counts as zero. With a limit of 100 frames and 190 samples held, 10 more are kept.
        // Past the limit the mixer is still pulled, so its playback goes on and only the samples
        // are dropped.
        std::size_t limit = 2 * static_cast<std::size_t>(std::max(options().audioCaptureLimitFrames, 0));
        std::size_t room = limit > audio.capture.size() ? limit - audio.capture.size() : 0;
        std::size_t kept = std::min(room, audio.scratch.size());
        audio.capture.insert(audio.capture.end(), audio.scratch.begin(), audio.scratch.begin() + kept);
    }
}

const std::vector<std::int16_t>& audioCapture()
{
    return nullAudio().capture;
}

void clearAudioCapture()
{
    nullAudio().capture.clear();
}

bool audioWav(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const std::vector<std::int16_t>& samples = nullAudio().capture;
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make the 36.
    putLittle(file, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, file);
    putLittle(file, 16, 4);
    putLittle(file, WAVE_FORMAT_PCM, 2);
    putLittle(file, 2, 2);
    putLittle(file, dsound::kOutputRate, 4);
    // Bytes per second: a frame is two channels of 2 bytes.
    putLittle(file, dsound::kOutputRate * 4, 4);
    putLittle(file, 4, 2);
    putLittle(file, 16, 2);
    std::fwrite("data", 1, 4, file);
    putLittle(file, dataBytes, 4);
    for (std::int16_t sample : samples)
        putLittle(file, static_cast<std::uint16_t>(sample), 2);
    return std::fclose(file) == 0;
}

} // namespace compat
