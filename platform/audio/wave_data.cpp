/*
 * Loads a WAV file and plays it through overlapping device buffers. request starts the read, and
 * loadStep is polled until the file arrives, is checked and yields the format, the buffer
 * description and a pointer to the samples. playVoice then creates the first buffer from these and
 * duplicates it for plays that overlap, while reapVoices drops finished buffers. The samples stay
 * inside the file's memory, which must outlive the voices because a lost buffer is refilled from
 * it. stopAllVoices has to run before destruction.
 */
#include "platform/audio/wave_data.h"

#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "platform/audio/audio.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace kesto {
namespace {

constexpr DWORD kVoiceFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
// The fields of a PCM format block; cbSize may be missing from the file.
constexpr std::uint32_t kPcmFormatBytes = 16;
// "fmt " block at 20; "data", its size and the samples follow the block.
constexpr std::uint64_t kFormatOffset = 20;
constexpr std::uint64_t kChunkHeaderBytes = 8;

// Reads four bytes without a bounds check; the caller must have compared the offset with the file
// size.
bool tagAt(const std::uint8_t* bytes, std::uint64_t offset, const char (&tag)[5])
{
    return std::memcmp(bytes + offset, tag, 4) == 0;
}

// Assembles the little-endian value byte by byte, so the offset needs no alignment: 24 08 00 00 in
// hex gives 0x824, or 2084.
std::uint32_t u32At(const std::uint8_t* bytes, std::uint64_t offset)
{
    const std::uint8_t* at = bytes + offset;
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

WaveRejection checkWaveLayout(const std::uint8_t* bytes, std::uint32_t size, WaveLayout& layout)
{
    // The size test comes first so that no tag is read past the end of a short file.
    if (size < kFormatOffset || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE"))
        return size < kFormatOffset ? WaveRejection::Truncated : WaveRejection::NotRiffWave;
    if (!tagAt(bytes, 12, "fmt "))
        return WaveRejection::NoFormatChunk;
    std::uint64_t formatBytes = u32At(bytes, 16);
    // The sum is 64 bits wide, so a huge size field cannot wrap round and pass the check. A
    // 16-byte format block puts the data header at 36 and the samples at 44.
    std::uint64_t dataHeader = kFormatOffset + formatBytes;
    if (dataHeader + kChunkHeaderBytes > size)
        return WaveRejection::Truncated;
    if (formatBytes < kPcmFormatBytes)
        return WaveRejection::FormatTooShort;
    if (!tagAt(bytes, dataHeader, "data"))
        return WaveRejection::NoDataChunk;
    std::uint64_t dataBytes = u32At(bytes, dataHeader + 4);
    // The size field is not trusted: the samples must lie in the file.
    if (dataHeader + kChunkHeaderBytes + dataBytes > size)
        return WaveRejection::Truncated;
    layout.format = {};
    // A 16-byte block leaves cbSize at the zero set above; a block larger than the structure is
    // cut to its size.
    std::memcpy(&layout.format, bytes + kFormatOffset, std::min<std::uint64_t>(formatBytes, sizeof(WAVEFORMATEX)));
    layout.dataOffset = static_cast<std::uint32_t>(dataHeader + kChunkHeaderBytes);
    layout.dataBytes = static_cast<std::uint32_t>(dataBytes);
    return WaveRejection::None;
}

WaveData* WaveData::request(const std::string& file)
{
    std::string path = "kesto_win\\waves\\" + file + ".wav";
    if (FileLoader::request(defaultLoadOptions(), path.c_str()) != kLoadPending)
        return nullptr;
    return new WaveData(std::move(path));
}

WaveData::~WaveData()
{
    assert(voices_.empty() && "voices are released by stopAllVoices first");
    freeArray(rawBuffer_);
}

bool WaveData::loadStep()
{
    if (!loading_)
        return false;
    void* data = nullptr;
    std::uint32_t size = 0;
    int answer = FileLoader::fetch(path_.c_str(), &rawBuffer_, &data, &size);
    if (answer == kLoadPending)
        return true;
    // Cleared for success and failure alike: later steps return at once, and cancelRequest leaves
    // a completed request alone.
    loading_ = false;
    if (answer != kLoadDone) {
        // A read that failed never arrives: waiting on it would never end.
        rawBuffer_ = nullptr;
        rejection_ = WaveRejection::ReadFailed;
        return false;
    }
    WaveLayout layout;
    rejection_ = checkWaveLayout(static_cast<const std::uint8_t*>(data), size, layout);
    if (rejection_ != WaveRejection::None) {
        // Freeing and clearing the file makes hasSound() false, which is how a rejected file stays
        // silent.
        freeArray(rawBuffer_);
        rawBuffer_ = nullptr;
        return false;
    }
    format_ = layout.format;
    pcmData_ = static_cast<const std::uint8_t*>(data) + layout.dataOffset;
    // With 1002 bytes of samples and frames of 4 bytes, the remainder of 2 is dropped and the
    // device buffer gets 1000.
    std::uint32_t bytes = layout.dataBytes;
    // A trailing part frame is not sound; the device takes whole frames only.
    if (format_.nBlockAlign > 0)
        bytes -= bytes % format_.nBlockAlign;
    bufferDesc_ = {};
    bufferDesc_.dwSize = sizeof(DSBUFFERDESC);
    bufferDesc_.dwFlags = kVoiceFlags;
    bufferDesc_.dwBufferBytes = bytes;
    // Points into this object, which is one reason it must not be copied.
    bufferDesc_.lpwfxFormat = &format_;
    return false;
}

bool WaveData::playVoice(float volume, bool loop)
{
    if (!audioDevice || !rawBuffer_)
        return false;
    DWORD playFlags = loop ? DSBPLAY_LOOPING : 0;
    IDirectSoundBuffer8* voice = nullptr;
    if (voices_.empty()) {
        if (FAILED(audioDevice->CreateSoundBuffer(&bufferDesc_, &voice, nullptr)) || !voice)
            return false;
        // A new buffer holds no defined sound, so the samples go in before Play.
        fillBuffer(voice);
        voices_.push_back(voice);
        voice->SetVolume(volumeToAttenuation(volume));
        voice->Play(0, 0, playFlags);
        return true;
    }
    // A duplicate shares the sample memory of its original, so it needs no fill, only its own
    // position and volume. The volume argument is not used on this path.
    if (FAILED(audioDevice->DuplicateSoundBuffer(voices_.front(), &voice)) || !voice)
        return false;
    // A duplicate takes its original's volume, one step up: the same value
    // set again may not reach a duplicate, so every voice of a wave carries
    // the volume last set on the wave.
    LONG first = 0;
    voices_.front()->GetVolume(&first);
    // 0 is the loudest value the device accepts, so there is no step above it; -600 becomes -599.
    if (first != 0)
        voice->SetVolume(first + 1);
    voices_.push_back(voice);
    voice->SetCurrentPosition(0);
    voice->Play(0, 0, playFlags);
    return true;
}

void WaveData::fillBuffer(IDirectSoundBuffer8* voice)
{
    void* region = nullptr;
    DWORD bytes = 0;
    // DSBLOCK_ENTIREBUFFER ignores the zero length, and a lock from offset 0 never wraps, so no
    // second region is asked for.
    if (FAILED(voice->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
        return;
    std::memcpy(region, pcmData_, std::min<DWORD>(bytes, bufferDesc_.dwBufferBytes));
    voice->Unlock(region, bytes, nullptr, 0);
}

void WaveData::setVolume(float volume)
{
    LONG attenuation = volumeToAttenuation(volume);
    for (IDirectSoundBuffer8* voice : voices_)
        voice->SetVolume(attenuation);
}

void WaveData::stopAllVoices()
{
    for (IDirectSoundBuffer8* voice : voices_) {
        voice->Stop();
        voice->Release();
    }
    // Emptying the list makes the next play create a fresh buffer instead of duplicating a
    // released one.
    voices_.clear();
}

void WaveData::reapVoices()
{
    auto finished = [this](IDirectSoundBuffer8* voice) {
        DWORD status = 0;
        voice->GetStatus(&status);
        // Tested before the playing state, since a lost buffer does not play and would be released
        // as finished. Restore brings back the memory but not its contents, hence the refill.
        if (status & DSBSTATUS_BUFFERLOST) {
            // A failed restore keeps the voice for another try next frame.
            if (SUCCEEDED(voice->Restore()))
                fillBuffer(voice);
            return false;
        }
        if ((status & DSBSTATUS_TERMINATED) == 0 && (status & DSBSTATUS_PLAYING) != 0)
            return false;
        voice->Stop();
        voice->Release();
        return true;
    };
    // remove_if calls the predicate once per voice, so none is released twice, and it keeps the
    // order: the oldest survivor becomes the source of the next duplicate.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), finished), voices_.end());
}

void WaveData::cancelRequest()
{
    if (loading_)
        FileLoader::cancel(path_.c_str());
}

} // namespace kesto
