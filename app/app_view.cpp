/*
 * Lays out the picture inside the window and paints it. layoutView fits the configured aspect into
 * the client area and stores the result as the letterbox, which paint and its helpers use to place
 * the bars and the tint. The remaining functions read or change the window's state, and fall back
 * on the window settings while there is no window.
 */
#include "app/app.h"

#include "app/app_state.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/event.h"
#include "core/float_convert.h"
#include "core/view_layout.h"
#include "platform/render/renderer.h"
#include "scene/containers/container_view.h"
#include "scene/containers/current_view.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite_drawing.h"
#include "screen_items/checkbox_value.h"
#include "script/global_handler_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kesto::App {
namespace {

constexpr std::uint32_t kBarColor = 0xFF000000;

// Draws in a view of the letterbox rectangle's own size, so that rectangles
// are given in client pixels relative to the view's top-left corner.
void useLetterboxView()
{
    const LetterboxRect& box = letterbox();
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    setCurrentView(centredView(static_cast<float>(width), static_cast<float>(height)), width, height);
}

void drawLetterboxBars()
{
    const LetterboxRect& box = letterbox();
    if (box.left != 0) {
        useLetterboxView();
        // Coordinates are relative to the letterbox, in the order left, right, top, bottom, and
        // reach past the window's edges. For a 1000 by 600 client area at 4 to 3 the box runs from
        // 100 to 900: the left bar covers -110 to 0 and the right one 800 to 920, which is 900 to
        // 1020 in the client area.
        fillRect({-(box.left + 10), 0, -10, box.bottom + 10}, kBarColor);
        fillRect({box.right - box.left, box.right + 20, -10, box.bottom + 10}, kBarColor);
    } else if (box.top != 0) {
        useLetterboxView();
        fillRect({-10, box.right + 10, -(box.top + 10), 0}, kBarColor);
        fillRect({-10, box.right + 10, box.bottom - box.top, box.bottom + 20}, kBarColor);
    }
}

} // namespace

void paint()
{
    AppState& app = appState();
    // The order sets what covers what: the bars hide whatever the layers draw outside the box, the
    // cursors stay visible over the bars, and the tint goes over them all.
    LayerStack::drawAll();
    drawLetterboxBars();
    drawPointerCursors();
    if (!hasFocus() && (app.lostFocusTint >> 24) != 0) {
        useLetterboxView();
        const LetterboxRect& box = letterbox();
        fillRect({-10, box.right + 10, -10, box.bottom + 10}, app.lostFocusTint);
    }
}

void layoutView()
{
    AppState& app = appState();
    int w = 0;
    int h = 0;
    getWindowClientSize(w, h);
    // A view turned sideways is laid out with the sides exchanged, so all that follows is in the
    // view's own directions.
    if (orientation() == kOrientationRight || orientation() == kOrientationLeft)
        std::swap(w, h);

    auto uw = static_cast<unsigned>(w);
    auto uh = static_cast<unsigned>(h);
    // Between the two limits the former state stays, so small size changes near a square do not
    // switch it back and forth. 1300 by 1000 is landscape (5200 > 5000), while 1100 by 1000 meets
    // neither test.
    if (uw * 4 > uh * 5) {
        if (!app.landscape) {
            app.landscape = true;
            runHandlerList(HandlerSlot::Landscape);
        }
    } else if (uh * 4 > uw * 5) {
        if (app.landscape) {
            app.landscape = false;
            runHandlerList(HandlerSlot::Portrait);
        }
    }

    LetterboxRect& box = viewLayout().letterbox;
    // A view is never narrower or lower than nothing, whatever the aspect's
    // signs: a negative one lays out as a zero one does.
    int fitted = std::max(0, floatToInt(std::floor(h * app.aspectWidth / app.aspectHeight + 0.5f)));
    if (w == fitted) {
        box = {0, w, 0, h};
    } else if (w < fitted) {
        int t = std::max(0, floatToInt(std::floor(w * app.aspectHeight / app.aspectWidth + 0.5f)));
        int top = (h - t) / 2;
        box = {0, w, top, top + t};
    } else {
        int left = (w - fitted) / 2;
        box = {left, left + fitted, 0, h};
    }
}

void setFullscreen(bool on)
{
    Window* window = mainWindow();
    // Until both window and renderer exist, the wish is just noted for the start.
    if (window && windowSettings().rendererExists) {
        if (window->fullScreen != on)
            Window::setFullScreen(on, window);
    } else {
        windowSettings().startFullScreen = on;
    }
    // Fired even when nothing changed, so a checkbox showing this state is brought in line with
    // it.
    fireEvent<EventUpdateCheckboxArgListType>(findCheckboxValue("fullscreen"));
}

bool isFullscreen()
{
    const Window* window = mainWindow();
    return window ? window->fullScreen : windowSettings().startFullScreen;
}

void windowedSize(int& width, int& height)
{
    const Window* window = mainWindow();
    width = window ? window->restoredWidth : windowSettings().clientWidth;
    height = window ? window->restoredHeight : windowSettings().clientHeight;
}

bool isLandscape()
{
    return appState().landscape;
}

void onSetWindowedSize(const EventSetWindowedSizeArgListType& args)
{
    Window* window = mainWindow();
    if (!window) {
        windowSettings().clientWidth = args.width;
        windowSettings().clientHeight = args.height;
        return;
    }
    if (window->restoredWidth == args.width && window->restoredHeight == args.height)
        return;
    window->restoredWidth = args.width;
    window->restoredHeight = args.height;
    // A full-screen or maximized window keeps its present size; the new one is remembered as its
    // restored size.
    if (!window->fullScreen && !window->maximized)
        Window::setClientSize(window, args.width, args.height, 0);
}

int allowedOrientations()
{
    return appState().allowedOrientations;
}

float aspectWidth()
{
    return appState().aspectWidth;
}

float aspectHeight()
{
    return appState().aspectHeight;
}

std::uint32_t lostFocusTint()
{
    return appState().lostFocusTint;
}

} // namespace kesto::App
