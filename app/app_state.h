#pragma once

#include "script/global_handler_list.h"

#include <cstdint>

namespace kesto {

// The application loop's module state, shared by its source files.
struct AppState {
    bool exitPending = false;
    bool exitPendingByUser = false;
    std::uint32_t lostFocusTint = 0;
    float aspectWidth = 4.0f;
    float aspectHeight = 3.0f;
    int allowedOrientations = 15;
    bool landscape = true;
};

AppState& appState();

struct EventSetWindowedSizeArgListType;
namespace App {
void onSetWindowedSize(const EventSetWindowedSizeArgListType& args);
}

// Runs a handler list when it is set: a top-level run with an empty Context.
void runHandlerList(HandlerSlot slot);

} // namespace kesto
