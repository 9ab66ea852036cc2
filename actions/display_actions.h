#pragma once

#include "script/action.h"
#include "script/conditional_action.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions on the window's mode and windowed size, and the conditions on
// the display's state. The window and the view layout are the application's:
// the actions reach them through the display hooks it registers.
namespace actions {

// "set_window_size": posts the windowed client size ("width" x "height",
// 0 x 0 when absent), so it takes effect at the next dispatch of the
// deferred calls. While full screen only the stored size changes.
class SetWindowSize : public Action {
public:
    explicit SetWindowSize(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// "set_fullscreen" (true), "set_windowed" (false): switches the window when
// it is in the other mode (before the window exists, the mode it starts in),
// and in every case has the checkboxes bound to "fullscreen" refresh.
class SetFullscreenWindowed : public Action {
public:
    explicit SetFullscreenWindowed(bool fullscreen) : fullscreen(fullscreen) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool fullscreen;
};

// "set_letterbox" (true), "stretch_display" (false): accepted and without
// effect; the view is always letterboxed to its aspect.
class SetLetterboxStretchDisplay : public Action {
public:
    explicit SetLetterboxStretchDisplay(bool letterbox) : letterbox(letterbox) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool letterbox;
};

// "if_window_size": whether the stored windowed client size is exactly
// "width" x "height".
class IfWindowSize : public ConditionalAction {
public:
    explicit IfWindowSize(const XmlElement* element);

    std::uint32_t width = 0;
    std::uint32_t height = 0;

protected:
    bool test(Context* context) override;
};

// "if_supports_letterbox" and "if_letterbox": never true, as letterboxing
// cannot be switched.
class IfSupportsLetterbox : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context*) override { return false; }
};

class IfLetterbox : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context*) override { return false; }
};

// "if_landscape": whether the view is laid out as landscape.
class IfLandscape : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "if_fullscreen": whether the window is in full screen.
class IfFullscreen : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the display actions and conditions.
void registerDisplayActions();

} // namespace kesto
