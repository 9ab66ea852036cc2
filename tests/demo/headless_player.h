#pragma once

#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "platform/compat/window_records.h"
#include "tests/demo/demo_session.h"

#include <string>

namespace kesto::test {

// Input injected into the null host, frames as it received them; the window
// title is read while the session runs.
class HeadlessPlayer : public SessionPlayer {
public:
    void movePointer(int x, int y) override { compat::injectMouseMove(x, y); }
    void leftButton(bool down) override { compat::injectMouseButton(0, down); }
    void escapeKey(bool down) override { compat::injectKey(VK_ESCAPE, down); }
    void closeWindow() override { compat::injectClose(); }
    std::uint64_t shownFrameHash() override { return compat::lastFrame().hash(); }
    void framePresented(int, int) override
    {
        if (compat::WindowRecord* window = compat::mainWindowRecord())
            title = window->title;
    }

    std::u16string title;
};

} // namespace kesto::test
