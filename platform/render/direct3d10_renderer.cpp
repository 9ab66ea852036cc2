// The Direct3D 10 renderer's operations.

#include "platform/render/direct3d10_renderer.h"

#include "platform/render/dds.h"
#include "platform/render/direct3d_renderer.h"
#include "platform/render/display.h"
#include "platform/render/display_mode.h"
#include "platform/render/window_settings.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace kesto {
namespace {

// The blend states made in createStates use no factor from the device, so these zeros have no
// effect on the picture; the call just needs an argument.
constexpr float kNoBlendFactor[4] = {0, 0, 0, 0};

// A handle is the view's pointer cast to a number, the reverse of the cast that ends
// createTexture, so handle 0 becomes a null view.
ID3D10ShaderResourceView* viewOf(TextureHandle handle)
{
    return reinterpret_cast<ID3D10ShaderResourceView*>(handle);
}

// A level's bytes: rows of whole 4 x 4 blocks, or of pixels.
UINT levelPitch(UINT width, DXGI_FORMAT format)
{
    // Rounds up, because a partly covered block is stored whole: a width of 6 takes 2 blocks,
    // which is a pitch of 16 bytes in BC1 and 32 in BC2 or BC3.
    UINT blocks = (width + 3) / 4;
    switch (format) {
    case DXGI_FORMAT_BC1_UNORM:
        return blocks * 8;
    case DXGI_FORMAT_BC2_UNORM:
    case DXGI_FORMAT_BC3_UNORM:
        return blocks * 16;
    default:
        return width * 4;
    }
}

UINT levelRows(UINT height, DXGI_FORMAT format)
{
    return format == DXGI_FORMAT_R8G8B8A8_UNORM ? height : (height + 3) / 4;
}

// 0xAABBGGRR read from the back buffer's bytes red, green, blue, alpha.
std::uint32_t redBlueExchanged(std::uint32_t pixel)
{
    // Alpha and green stay in place while the outer two colour bytes trade: 0xFF332211 becomes
    // 0xFF112233. Applying it twice gives the first value back.
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

} // namespace

void Direct3D10Renderer::changeDisplayMode()
{
    bool fullScreen = isDisplayFullScreen() && windowSettings().fullScreenModeRefresh != 0;
    // The switch can resize the window and reach onWindowSized before it returns. The flag makes
    // that call leave at once, so the buffers are not rebuilt in the middle of the switch.
    switching_ = true;
    swapChain_->SetFullscreenState(fullScreen ? TRUE : FALSE, nullptr);
    switching_ = false;
    // Size changes the switch caused itself were not followed.
    UINT width = 0;
    UINT height = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    getWindowClientSize(clientWidth, clientHeight);
    // This makes up for the size changes ignored above: the buffers are rebuilt once, and just
    // when they no longer match the client area.
    if (backBufferSize(width, height) &&
        (width != static_cast<UINT>(clientWidth) || height != static_cast<UINT>(clientHeight)))
        rebuild();
    notifyDeviceStatesReset();
}

// Gives the caller the staging copy of the page to read and write. Rows lie `pitch` bytes apart,
// which may be more than the page width times 4. After a successful lock the pixels reach the
// drawn texture when unlockTempTexture runs.
std::uint32_t* Direct3D10Renderer::lockTempTexture(int& pitch)
{
    D3D10_MAPPED_TEXTURE2D mapped{};
    if (!tempStaging_ || FAILED(tempStaging_->Map(0, D3D10_MAP_READ_WRITE, 0, &mapped)))
        return nullptr;
    pitch = static_cast<int>(mapped.RowPitch);
    return static_cast<std::uint32_t*>(mapped.pData);
}

void Direct3D10Renderer::unlockTempTexture()
{
    if (!tempStaging_)
        return;
    // The unmap has to come first, since a mapped resource cannot be copied. The copy then carries
    // the whole page into the texture that tempView_ shows to the shader.
    tempStaging_->Unmap(0);
    device_->CopyResource(tempDrawable_, tempStaging_);
}

TextureHandle Direct3D10Renderer::createTexture(UINT width, UINT height, DXGI_FORMAT format, const void* bytes,
                                                UINT pitch)
{
    HRESULT result = S_OK;
    ID3D10Texture2D* texture = createTexture2D(width, height, format, D3D10_USAGE_IMMUTABLE,
                                               D3D10_BIND_SHADER_RESOURCE, 0, bytes, pitch, result);
    // A size the device can never make becomes an empty block texture, as an
    // unknown format does: only a refusal that may pass (a full device) is
    // left for the caller to try again.
    if (!texture && result == E_INVALIDARG) {
        std::vector<std::uint8_t> empty(16, 0);
        texture = createTexture2D(4, 4, DXGI_FORMAT_BC2_UNORM, D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0,
                                  empty.data(), 16, result);
    }
    if (!texture)
        return 0;
    // If the view cannot be made it stays null, and the handle answered is 0, the same as for a
    // texture that could not be made.
    ID3D10ShaderResourceView* view = nullptr;
    device_->CreateShaderResourceView(texture, nullptr, &view);
    // The view keeps its texture.
    texture->Release();
    return reinterpret_cast<TextureHandle>(view);
}

TextureHandle Direct3D10Renderer::createTextureFromDds(const std::uint8_t* bytes, std::uint32_t size,
                                                       unsigned& width, unsigned& height)
{
    int format = kDdsUnknown;
    std::uint32_t byteCount = 0;
    const std::uint8_t* pixels = parseDdsHeader(bytes, size, format, width, height, byteCount);
    // DXT1 and DXT5 have their own device formats; DXT2, DXT3, DXT4 and the unknown format all go
    // through BC2.
    DXGI_FORMAT deviceFormat = format == kDdsDxt1   ? DXGI_FORMAT_BC1_UNORM
                               : format == kDdsDxt5 ? DXGI_FORMAT_BC3_UNORM
                                                    : DXGI_FORMAT_BC2_UNORM;
    UINT pitch = levelPitch(width, deviceFormat);
    // The device wants partly covered blocks counted, while parseDdsHeader counts whole ones. A 6
    // x 6 DXT1 level needs 2 x 2 blocks, 32 bytes, but the parser reports 1 block, 8 bytes, so
    // such a level takes the padded path below.
    std::size_t levelBytes = std::size_t{pitch} * levelRows(height, deviceFormat);
    // An unknown format, or a level the file holds only part of, starts
    // from an empty level (as a Direct3D 9 texture does).
    std::vector<std::uint8_t> level;
    if (!pixels || byteCount < levelBytes) {
        // A damaged header can claim a vast size, so above 256 MB no memory is taken for it. The
        // size of 0 x 0 is refused by the device as invalid, and createTexture then answers its 4
        // x 4 empty texture; width and height still tell the caller what the header claimed.
        if (levelBytes > std::size_t{1} << 28)
            return createTexture(0, 0, deviceFormat, nullptr, 0);
        level.assign(levelBytes, 0);
        if (pixels)
            std::memcpy(level.data(), pixels, byteCount);
        pixels = level.data();
    }
    return createTexture(width, height, deviceFormat, pixels, pitch);
}

TextureHandle Direct3D10Renderer::createTextureFromPixels(const std::uint32_t* pixels, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // The rows are expected without gaps, 4 bytes a pixel. The format chosen here is also what
    // bindTexture later looks at to pick the exchanging technique.
    return createTexture(static_cast<UINT>(width), static_cast<UINT>(height), DXGI_FORMAT_R8G8B8A8_UNORM, pixels,
                         static_cast<UINT>(width) * 4);
}

// Copies the top left width x height pixels of the back buffer into `pixels`, which must hold
// width * height values. It answers false, with `pixels` untouched, when capture is off for this
// adapter, an object is absent or the area is larger than the buffer.
bool Direct3D10Renderer::captureDisplay(std::uint32_t* pixels, int width, int height)
{
    UINT bufferWidth = 0;
    UINT bufferHeight = 0;
    if (!captureSupported_ || !captureStaging_ || !renderTargetView_ || width <= 0 || height <= 0 ||
        !backBufferSize(bufferWidth, bufferHeight) || static_cast<UINT>(width) > bufferWidth ||
        static_cast<UINT>(height) > bufferHeight)
        return false;
    // GetResource adds a reference, which must be given back here: one left over would keep
    // ResizeBuffers from working in rebuild.
    ID3D10Resource* backBuffer = nullptr;
    renderTargetView_->GetResource(&backBuffer);
    device_->CopySubresourceRegion(captureStaging_, 0, 0, 0, 0, backBuffer, 0, nullptr);
    backBuffer->Release();
    D3D10_MAPPED_TEXTURE2D mapped{};
    if (FAILED(captureStaging_->Map(0, D3D10_MAP_READ, 0, &mapped)))
        return false;
    // Callers read 0xXXRRGGBB, as every other back end gives them.
    const auto* row = static_cast<const std::uint8_t*>(mapped.pData);
    // Source rows advance by the mapped pitch, which covers the wider staging texture, while the
    // output rows follow each other directly.
    for (int y = 0; y < height; ++y, row += mapped.RowPitch) {
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x)
            out[x] = redBlueExchanged(out[x]);
    }
    captureStaging_->Unmap(0);
    return true;
}

void Direct3D10Renderer::setBlendMode(int mode)
{
    if (mode < 1 || mode > 3 || mode == blendMode_)
        return;
    // The order is the meaning of the modes: 1 blends by alpha, 2 adds, 3 turns blending off.
    // blendMode_ starts at 0, so the first valid call always reaches the device.
    ID3D10BlendState* states[] = {blendAlpha_, blendAdd_, blendOff_};
    device_->OMSetBlendState(states[mode - 1], kNoBlendFactor, 0xFFFFFFFFu);
    blendMode_ = mode;
}

void Direct3D10Renderer::setTextureMode(int mode)
{
    // Modes 1 and 2 draw alike here, both with the texture; other values leave the choice as it
    // was.
    if (mode >= 1 && mode <= 3)
        noTexture_ = mode == 3;
}

void Direct3D10Renderer::bindTempTexture()
{
    // The page holds 0xAARRGGBB pixels like any texture made from pixels.
    rawTexture_ = true;
    textureVariable_->SetResource(tempView_);
}

void Direct3D10Renderer::bindTexture(TextureHandle texture)
{
    ID3D10ShaderResourceView* view = viewOf(texture);
    D3D10_SHADER_RESOURCE_VIEW_DESC desc{};
    if (view)
        view->GetDesc(&desc);
    // The technique is chosen from the view's own format, so callers need not remember how a
    // texture was made. Handle 0 binds no texture and counts as not raw.
    rawTexture_ = view && desc.Format == DXGI_FORMAT_R8G8B8A8_UNORM;
    textureVariable_->SetResource(view);
}

void Direct3D10Renderer::setProjection(const Matrix4& projection)
{
    projectionVariable_->SetMatrix(&projection.m[0][0]);
}

void Direct3D10Renderer::setTextureWindow(float left, float top, float width, float height)
{
    const float window[4] = {left, top, width, height};
    texValuesVariable_->SetFloatVector(window);
}

void Direct3D10Renderer::drawQuad(const Matrix4& world, std::uint32_t color)
{
    viewVariable_->SetMatrix(&world.m[0][0]);
    // Splits 0xAARRGGBB into red, green, blue, alpha from 0 to 1: 0x80FF0000 becomes 1, 0, 0 and
    // about 0.5.
    const float colour[4] = {static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                             static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f};
    spriteColourVariable_->SetFloatVector(colour);
    ID3D10EffectTechnique* technique = noTexture_ ? techniqueNoTexture_ : rawTexture_ ? techniqueRaw_ : techniqueDds_;
    // Apply hands the effect's variables to the device, so the texture, projection, window, matrix
    // and colour must all be set before it. Draw then uses the four strip vertices that createQuad
    // left bound.
    technique->GetPassByIndex(0)->Apply(0);
    device_->Draw(4, 0);
}

void Direct3D10Renderer::releaseTexture(TextureHandle texture)
{
    if (ID3D10ShaderResourceView* view = viewOf(texture))
        view->Release();
}

void Direct3D10Renderer::chooseFullScreenMode()
{
    DisplayModeChoice choice;
    IDXGIOutput* output = nullptr;
    UINT count = 0;
    if (SUCCEEDED(swapChain_->GetContainingOutput(&output)) &&
        SUCCEEDED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr))) {
        // The first call gave just the count; this second one fills a list of that length.
        std::vector<DXGI_MODE_DESC> modes(count);
        UINT listed = count;
        // A list that changed between the calls is not scored.
        if (SUCCEEDED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &listed, modes.data())) &&
            listed == count) {
            for (const DXGI_MODE_DESC& mode : modes) {
                const DXGI_RATIONAL& rate = mode.RefreshRate;
                // Rates are fractions: 60000 / 1001 is 59.94 and rounds to 60 hertz. A denominator
                // of 0 counts as 0 hertz instead of being divided by.
                auto hertz = rate.Denominator == 0 ? 0u
                                                   : static_cast<unsigned>(std::lround(
                                                         static_cast<double>(rate.Numerator) / rate.Denominator));
                scoreDisplayMode(mode.Height, choice, hertz, mode.Width, rate.Numerator, rate.Denominator);
            }
        }
    }
    releaseObject(output);
    // Runs even when the modes could not be listed, in which case the choice still has its
    // starting values.
    chooseDisplayMode(choice);
}

void Direct3D10Renderer::onWindowSized()
{
    if (switching_)
        return;
    rebuild();
    const WindowSettings& settings = windowSettings();
    // Only a chosen display mode is real full screen; without one, a window
    // covers the screen and no size tells anything. The window's own size
    // tells whether the platform took full screen away.
    if (!isDisplayFullScreen() || settings.fullScreenModeRefresh == 0)
        return;
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right - client.left == settings.fullScreenModeWidth &&
        client.bottom - client.top == settings.fullScreenModeHeight)
        resumeDisplayFullScreen();
    else
        suspendDisplayFullScreen();
}

unsigned Direct3D10Renderer::videoMemory()
{
    return adapterMemoryMB_;
}

bool Direct3D10Renderer::beginFrame()
{
    // The result is not examined: this device is never lost.
    if (framePending_)
        swapChain_->Present(1, 0);
    framePending_ = true;
    return true;
}

void Direct3D10Renderer::endFrame() {}

} // namespace kesto
