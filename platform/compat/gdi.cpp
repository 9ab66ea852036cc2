/*
 * Passes a whole 32-bit image on to the host as a frame; the device context is taken to be the
 * window handle itself.
 */
#include "platform/compat/host.h"
#include "platform/compat/win32.h"
#include "platform/compat/window_records.h"

#include <cstdlib>

int StretchDIBits(HDC dc, int, int, int, int, int, int, int srcWidth, int srcHeight, const void* bits,
                  const BITMAPINFO* info, UINT, DWORD)
{
    compat::WindowRecord* window = compat::findWindow(reinterpret_cast<HWND>(dc));
    // A negative height marks a top-down bitmap, first row at the top. Partial source rectangles
    // are refused with 0.
    if (!window || !bits || !info || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biHeight >= 0 ||
        srcWidth != info->bmiHeader.biWidth || srcHeight != std::abs(info->bmiHeader.biHeight))
        return 0;
    compat::host().present(*window, static_cast<const std::uint32_t*>(bits), srcWidth, srcHeight);
    return srcHeight;
}
