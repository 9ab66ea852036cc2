/*
 * Presents black frames through GDI and keeps the window's size records. endFrame marks a frame as
 * pending and the next beginFrame puts it on the window, so the first beginFrame shows nothing.
 * Size changes are stored in the Window before App::layoutView runs.
 */
#include "platform/render/blank_renderer.h"

#include "core/app.h"
#include "platform/system_info.h"
#include "platform/window.h"
#include "scene/sprite_drawing.h"

namespace kesto {

BlankRenderer::BlankRenderer(HWND window) : window_(window)
{
    resetRenderStateCache();
}

void BlankRenderer::setFullScreen(bool on, Window* window)
{
    Window::applyStyle(window, on);
    App::layoutView();
}

std::uint32_t* BlankRenderer::lockTempTexture(int& pitch)
{
    // A zero pitch with the null answer gives the caller no rows to write.
    pitch = 0;
    return nullptr;
}

TextureHandle BlankRenderer::createTextureFromDds(const std::uint8_t*, std::uint32_t, unsigned& width,
                                                  unsigned& height)
{
    width = height = 0;
    return 0;
}

void BlankRenderer::onWindowSized(Window* window, HWND, int sizeType, std::uint32_t packedSize)
{
    // Full-screen sizes are not stored, which keeps the restored and maximised sizes for the
    // return to a window.
    if (sizeType == static_cast<int>(SIZE_MINIMIZED) || window->fullScreen)
        return;
    int width = LOWORD(packedSize);
    int height = HIWORD(packedSize);
    if (sizeType == static_cast<int>(SIZE_RESTORED)) {
        window->restoredWidth = width;
        window->restoredHeight = height;
        window->maximized = false;
    } else if (sizeType == static_cast<int>(SIZE_MAXIMIZED)) {
        window->maximizedWidth = width;
        window->maximizedHeight = height;
        window->maximized = true;
    }
    App::layoutView();
}

unsigned BlankRenderer::videoMemory()
{
    const SystemInformation& info = systemInformation();
    return info.isVistaOrLater ? 0 : info.videoMemoryMB;
}

bool BlankRenderer::beginFrame()
{
    if (!framePending_)
        return true;
    // Cleared before the size test, so an empty client area drops the frame; the answer is still
    // true.
    framePending_ = false;
    RECT client{};
    GetClientRect(window_, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return true;
    // Opaque black, one 32-bit value per pixel, so rows need no padding.
    backBuffer_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down: 600 is passed as -600.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(window_);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, backBuffer_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window_, dc);
    return true;
}

Renderer* createBlankRenderer(HWND window)
{
    // Only a probe: beginFrame gets its own context each time. The caller receives the new object
    // by raw pointer.
    HDC dc = GetDC(window);
    if (!dc)
        return nullptr;
    ReleaseDC(window, dc);
    return new BlankRenderer(window);
}

} // namespace kesto
