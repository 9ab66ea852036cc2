// Textures of the Direct3D 10 device and the library's counters.

#include "platform/compat/d3d10_objects.h"
#include "platform/compat/testing.h"

namespace compat::d3d10 {

// The count lives in a function-local static, so it exists from the first call and starts at 0;
// the returned reference lets the counted objects change it in place.
int& liveObjects()
{
    static int count = 0;
    return count;
}

UINT& windowAssociationFlags()
{
    static UINT flags = 0;
    return flags;
}

// A format outside the four cases gives false and leaves out untouched, so the result must be
// tested before out is used.
bool surfaceFormat(DXGI_FORMAT format, swr::Format& out)
{
    switch (format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM:
        out = swr::Format::Rgba8888;
        return true;
    case DXGI_FORMAT_BC1_UNORM:
        out = swr::Format::Bc1;
        return true;
    case DXGI_FORMAT_BC2_UNORM:
        out = swr::Format::Bc2;
        return true;
    case DXGI_FORMAT_BC3_UNORM:
        out = swr::Format::Bc3;
        return true;
    default:
        return false;
    }
}

Texture2D::Texture2D(const D3D10_TEXTURE2D_DESC& desc, std::shared_ptr<swr::Surface> pixels, bool backBuffer)
    : desc_(desc), pixels_(std::move(pixels)), backBuffer_(backBuffer)
{
}

void Texture2D::GetDesc(D3D10_TEXTURE2D_DESC* desc)
{
    if (desc)
        *desc = desc_;
}

HRESULT Texture2D::Map(UINT subresource, D3D10_MAP type, UINT flags, D3D10_MAPPED_TEXTURE2D* mapped)
{
    // Only staging textures map, whole, once at a time, as their CPU access allows.
    UINT needed = (type & D3D10_MAP_READ ? D3D10_CPU_ACCESS_READ : 0) |
                  (type & D3D10_MAP_WRITE ? D3D10_CPU_ACCESS_WRITE : 0);
    // A type with neither the read nor the write bit leaves needed at 0 and is refused; one with
    // both bits needs both CPU access flags.
    if (subresource != 0 || flags != 0 || !mapped || mapped_ || desc_.Usage != D3D10_USAGE_STAGING || needed == 0 ||
        (desc_.CPUAccessFlags & needed) != needed)
        return E_INVALIDARG;
    if (shouldFail(Fault::Map))
        return E_OUTOFMEMORY;
    mapped->pData = pixels_->bytes();
    mapped->RowPitch = static_cast<UINT>(pixels_->pitch());
    mapped_ = true;
    return S_OK;
}

void Texture2D::Unmap(UINT subresource)
{
    // An Unmap without a matching Map does nothing. The map type is not kept, so touch() also
    // follows a read-only map.
    if (subresource != 0 || !mapped_)
        return;
    mapped_ = false;
    pixels_->touch();
}

} // namespace compat::d3d10
