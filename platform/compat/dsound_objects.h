#pragma once

// The objects behind the DirectSound interfaces: reference counting with a
// count of live objects, and the buffer the device creates and duplicates.

#include "platform/compat/dsound.h"
#include "platform/compat/dsound_mixer.h"
#include "platform/compat/ref_counted.h"

#include <memory>

namespace compat::dsound {

// Objects of the library alive now.
int& liveObjects();

// A counted object of the library.
template <class Interface>
using Object = CountedObject<Interface, liveObjects>;

// Checks a description as CreateSoundBuffer does: DS_OK, or why it is
// refused.
HRESULT checkDescription(const DSBUFFERDESC& description);

class SoundBuffer : public Object<IDirectSoundBuffer8> {
public:
    // A new buffer of the description's size and format, zero-filled.
    explicit SoundBuffer(const DSBUFFERDESC& description);
    // A duplicate: the same samples, format, flags and volume.
    explicit SoundBuffer(const SoundBuffer& original);

    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second, DWORD* secondBytes,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes) override;
    HRESULT Restore() override;

protected:
    ~SoundBuffer() override;

private:
    DWORD bytes() const { return static_cast<DWORD>(voice_->samples->size()); }

    DWORD flags_;
    std::shared_ptr<Voice> voice_;
};

} // namespace compat::dsound
