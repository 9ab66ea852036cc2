// Textures, their surfaces and vertex buffers of the Direct3D 9 device.

#include "platform/compat/d3d9_objects.h"
#include "platform/compat/testing.h"

#include <utility>

namespace compat::d3d9 {

// Holds the pixels and vertex bytes that the device draws from, and keeps the counts that decide
// when a plain device may reset. Constructors and destructors adjust the shared DeviceCore in
// pairs: DEFAULT-pool resources are counted in and out, and a dying texture or vertex buffer
// removes its own binding. Callers fill resources through a lock, write and unlock sequence on the
// stored bytes themselves, with no staging copy.
int& liveObjects()
{
    static int count = 0;
    return count;
}

int& renderStateCalls()
{
    static int count = 0;
    return count;
}

bool surfaceFormat(D3DFORMAT format, swr::Format& out)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
        out = swr::Format::Argb8888;
        return true;
    case D3DFMT_X8R8G8B8:
        out = swr::Format::Xrgb8888;
        return true;
    case D3DFMT_DXT1:
        out = swr::Format::Bc1;
        return true;
    case D3DFMT_DXT3:
        out = swr::Format::Bc2;
        return true;
    case D3DFMT_DXT5:
        out = swr::Format::Bc3;
        return true;
    default:
        return false;
    }
}

namespace {

swr::Format formatOf(D3DFORMAT format)
{
    // The preset matters only for an unsupported format, which CreateTexture refuses before it
    // builds a Texture.
    swr::Format out = swr::Format::Argb8888;
    surfaceFormat(format, out);
    return out;
}

} // namespace

Texture::Texture(std::shared_ptr<DeviceCore> core, UINT width, UINT height, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool)
    : core_(std::move(core)),
      level_(std::make_shared<swr::Surface>(static_cast<int>(width), static_cast<int>(height), formatOf(format))),
      usage_(usage), format_(format), pool_(pool)
{
    if (pool_ == D3DPOOL_DEFAULT)
        ++core_->defaultResources;
}

Texture::~Texture()
{
    if (pool_ == D3DPOOL_DEFAULT)
        --core_->defaultResources;
    // The binding holds no reference, so without this the next draw would read a destroyed
    // texture.
    if (core_->boundTexture == this)
        core_->boundTexture = nullptr;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    // Only system-memory and managed textures are lockable, whole, once at a time.
    if (level != 0 || !locked || rect || locked_ || pool_ == D3DPOOL_DEFAULT || shouldFail(Fault::LockRect))
        return D3DERR_INVALIDCALL;
    locked->pBits = level_->bytes();
    locked->Pitch = level_->pitch();
    locked_ = true;
    return S_OK;
}

HRESULT Texture::UnlockRect(UINT level)
{
    if (level != 0 || !locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    // Called only after the lock ends, when the caller has finished writing through pBits.
    level_->touch();
    return S_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (level != 0 || !surface)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(this, core_, level_);
    return S_OK;
}

// A surface either holds a reference to its texture or, as the back buffer, counts as a
// DEFAULT-pool resource; the destructor undoes the same one of the two.
Surface::Surface(Texture* owner, std::shared_ptr<DeviceCore> core, std::shared_ptr<swr::Surface> pixels)
    : owner_(owner), core_(std::move(core)), pixels_(std::move(pixels))
{
    if (owner_)
        owner_->AddRef();
    else
        ++core_->defaultResources;
}

Surface::~Surface()
{
    // This may destroy the texture, if the surface held the last reference; the surface's own
    // core_ and pixels_ stay valid until the body ends.
    if (owner_)
        owner_->Release();
    else
        --core_->defaultResources;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    if (!locked || rect || locked_ || pool() == D3DPOOL_DEFAULT || shouldFail(Fault::LockRect))
        return D3DERR_INVALIDCALL;
    locked->pBits = pixels_->bytes();
    locked->Pitch = pixels_->pitch();
    locked_ = true;
    return S_OK;
}

HRESULT Surface::UnlockRect()
{
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    pixels_->touch();
    return S_OK;
}

// The bytes start at zero and the vector is not resized later, so a pointer given out by Lock
// stays valid while the buffer lives.
VertexBuffer::VertexBuffer(std::shared_ptr<DeviceCore> core, UINT length, DWORD fvf, D3DPOOL pool)
    : core_(std::move(core)), bytes_(length, 0), fvf_(fvf), pool_(pool)
{
    if (pool_ == D3DPOOL_DEFAULT)
        ++core_->defaultResources;
}

VertexBuffer::~VertexBuffer()
{
    if (pool_ == D3DPOOL_DEFAULT)
        --core_->defaultResources;
    if (core_->streamSource == this)
        core_->streamSource = nullptr;
}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD)
{
    // Subtracting the offset, already known to fit, avoids the overflow that offset + size could
    // have. In a 100-byte buffer, offset 80 allows size 20 but not 21; size 0 skips the length
    // check.
    if (!data || locked_ || offset > bytes_.size() || (size != 0 && size > bytes_.size() - offset))
        return D3DERR_INVALIDCALL;
    *data = bytes_.data() + offset;
    locked_ = true;
    return S_OK;
}

HRESULT VertexBuffer::Unlock()
{
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return S_OK;
}

} // namespace compat::d3d9
