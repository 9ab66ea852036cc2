#pragma once

#include "platform/compat/dsound.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

// Why a WAV file was turned away; None while it has not arrived or once it
// was accepted.
enum class WaveRejection {
    None,
    ReadFailed,
    NotRiffWave,
    NoFormatChunk,
    FormatTooShort,
    // Anything but "data" right after the format block.
    NoDataChunk,
    // The chunks run past the end of the file.
    Truncated,
};

// Where the parts of an accepted WAV file lie.
struct WaveLayout {
    WAVEFORMATEX format{};
    std::uint32_t dataOffset = 0;
    std::uint32_t dataBytes = 0;
};

// Checks the one layout the engine plays: "RIFF", "WAVE", "fmt " with its
// block, then "data" with the samples, nothing between, all inside the
// file's bytes.
WaveRejection checkWaveLayout(const std::uint8_t* bytes, std::uint32_t size, WaveLayout& layout);

// The sound of a wave: the whole WAV file in memory and the device buffers
// (voices) playing it. The first play creates a buffer; further plays
// duplicate it, so copies of an effect overlap.
class WaveData {
public:
    // Requests "kesto_win\waves\<file>.wav"; null when the request is
    // refused.
    static WaveData* request(const std::string& file);
    ~WaveData();

    WaveData(const WaveData&) = delete;
    WaveData& operator=(const WaveData&) = delete;

    // True while the file is still arriving; a file that failed to read or
    // was rejected ends the load with no sound.
    bool loadStep();
    bool hasSound() const { return rawBuffer_ != nullptr; }
    WaveRejection rejection() const { return rejection_; }

    // Starts a voice at the volume (0 to 1, see volumeToAttenuation); false
    // without a device or when its buffer cannot be made.
    bool playVoice(float volume, bool loop);
    // Gives every voice the volume.
    void setVolume(float volume);
    void stopAllVoices();
    // Every frame: restores and refills lost voices, and lets go of the ones
    // that finished.
    void reapVoices();
    // Forgets the request while the file has not arrived.
    void cancelRequest();

    // The voices in creation order: the first was created, the others are
    // its duplicates.
    const std::vector<IDirectSoundBuffer8*>& voices() const { return voices_; }

private:
    explicit WaveData(std::string path) : path_(std::move(path)) {}

    void fillBuffer(IDirectSoundBuffer8* voice);

    std::string path_;
    // Null until the file has arrived, and again after it was rejected.
    void* rawBuffer_ = nullptr;
    const std::uint8_t* pcmData_ = nullptr;
    // The format block is copied out of the file: the buffer description
    // points at this copy, whole and aligned, whatever the file's block size.
    WAVEFORMATEX format_{};
    DSBUFFERDESC bufferDesc_{};
    bool loading_ = true;
    WaveRejection rejection_ = WaveRejection::None;
    std::vector<IDirectSoundBuffer8*> voices_;
};

} // namespace kesto
