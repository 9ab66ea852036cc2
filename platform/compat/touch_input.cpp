/*
 * Stores the contacts of each touch frame under a generated handle. openTouchInput copies them in,
 * getTouchInputInfo copies them out as often as asked, and the entry stays until either close
 * function erases it.
 */
#include "platform/compat/touch_input.h"

#include "platform/compat/testing.h"
#include "platform/compat/window_records.h"

#include <algorithm>
#include <map>

namespace compat {
namespace {

std::map<std::uintptr_t, std::vector<TOUCHINPUT>>& openFrames()
{
    static std::map<std::uintptr_t, std::vector<TOUCHINPUT>> frames;
    return frames;
}

std::uintptr_t lastHandle = 0;

} // namespace

HTOUCHINPUT openTouchInput(const std::vector<TOUCHINPUT>& contacts)
{
    // Incrementing first makes the first handle 1, so it is not null.
    openFrames()[++lastHandle] = contacts;
    return reinterpret_cast<HTOUCHINPUT>(lastHandle);
}

void closeTouchInput(HTOUCHINPUT handle)
{
    openFrames().erase(reinterpret_cast<std::uintptr_t>(handle));
}

BOOL registerTouchWindow(HWND window, ULONG)
{
    WindowRecord* record = findWindow(window);
    if (!record)
        return FALSE;
    record->touchRegistered = true;
    return TRUE;
}

BOOL getTouchInputInfo(HTOUCHINPUT handle, UINT count, TOUCHINPUT* inputs, int size)
{
    // shouldFail comes first, so even a call with bad arguments uses up a step of the fault plan.
    if (shouldFail(Fault::GetTouchInputInfo) || size != static_cast<int>(sizeof(TOUCHINPUT)) || !inputs)
        return FALSE;
    auto found = openFrames().find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == openFrames().end())
        return FALSE;
    // Room for 10 with 3 contacts stored fills 3 and leaves the rest untouched.
    std::size_t n = std::min<std::size_t>(count, found->second.size());
    std::copy_n(found->second.begin(), n, inputs);
    return TRUE;
}

BOOL closeTouchInputHandle(HTOUCHINPUT handle)
{
    auto& frames = openFrames();
    // erase returns the number removed, so closing a handle twice answers FALSE the second time.
    return frames.erase(reinterpret_cast<std::uintptr_t>(handle)) ? TRUE : FALSE;
}

} // namespace compat
