// DirectSoundCreate8 and the device object: it opens the host's sound output
// while any device lives, and creates and duplicates buffers.

#include "platform/compat/dsound_objects.h"
#include "platform/compat/host.h"
#include "platform/compat/testing.h"

namespace compat::dsound {
namespace {

// Devices alive now; the host's output is open while it is above 0.
int openDevices = 0;

class Device : public Object<IDirectSound8> {
public:
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer8** buffer, IUnknown* outer) override
    {
        if (!description || !buffer || outer)
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        HRESULT checked = checkDescription(*description);
        if (FAILED(checked))
            return checked;
        if (shouldFail(Fault::CreateSoundBuffer))
            return DSERR_OUTOFMEMORY;
        *buffer = new SoundBuffer(*description);
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer8* original, IDirectSoundBuffer8** duplicate) override
    {
        if (!original || !duplicate)
            return DSERR_INVALIDPARAM;
        *duplicate = nullptr;
        if (shouldFail(Fault::DuplicateSoundBuffer))
            return DSERR_OUTOFMEMORY;
        *duplicate = new SoundBuffer(static_cast<const SoundBuffer&>(*original));
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override
    {
        // Every buffer here plays whatever window has the focus, so the
        // window only has to be named; the level must be a real one.
        return level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY ? DS_OK : DSERR_INVALIDPARAM;
    }

protected:
    ~Device() override
    {
        if (--openDevices == 0)
            host().closeAudio();
    }
};

} // namespace
} // namespace compat::dsound

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, IUnknown* outer)
{
    using namespace compat::dsound;
    if (!directSound || outer)
        return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (device)
        return DSERR_NODRIVER;
    if (compat::shouldFail(compat::Fault::DirectSoundCreate8))
        return DSERR_NODRIVER;
    if (openDevices == 0 && !compat::host().openAudio(Mixer::pull))
        return DSERR_NODRIVER;
    ++openDevices;
    *directSound = new Device();
    return DS_OK;
}

int compat::liveDirectSoundObjects()
{
    return dsound::liveObjects();
}
