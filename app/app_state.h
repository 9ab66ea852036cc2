#pragma once

#include "app/app.h"
#include "core/global_handler_list.h"
#include "scene/containers/container_view.h"

#include <array>
#include <cstdint>

namespace kesto {

class Timer;
class Sprite;

// The application loop's module state, shared by its source files.
struct AppState {
    Timer* gameClock = nullptr;
    bool exiting = false;
    bool exitPending = false;
    bool exitPendingByUser = false;
    bool exitSuspended = false;
    bool focused = false;
    std::uint32_t lostFocusTint = 0;
    float aspectWidth = 4.0f;
    float aspectHeight = 3.0f;
    int orientation = kOrientationUp;
    int allowedOrientations = 15;
    bool landscape = true;
    LetterboxRect letterbox;
    ContainerView view;
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool platformCursorWish = true;
    bool scriptCursorWish = false;
    Sprite* keyboardFocus = nullptr;
    std::array<GlobalHandlerList, kHandlerSlotCount> handlers;
};

AppState& appState();

struct EventSetWindowedSizeArgListType;
namespace App {
void onSetWindowedSize(const EventSetWindowedSizeArgListType& args);
}

// Runs a handler list when it is set: a top-level run with an empty Context.
void runHandlerList(HandlerSlot slot);

} // namespace kesto
