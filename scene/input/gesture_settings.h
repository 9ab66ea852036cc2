#pragma once

#include <cstdint>

namespace kesto {

struct XmlElement;

// The limits of clicks and holds, from the "gestures" section of the system
// configuration.
struct ClickGestureSettings {
    // How far a click may move from its press on either axis.
    int clickMoveLimit = 2;
    // How far a hold may move before it ends.
    int holdMoveLimit = 2;
    // How long a press must rest before it is a hold, in ms.
    std::uint32_t holdThreshold = 400;
};

ClickGestureSettings& clickGestureSettings();
// "click_move_limit", "hold_move_limit" (the click limit when absent) and
// "hold_threshold" (seconds) of a present section.
void readClickGestureSettings(const XmlElement& section);

} // namespace kesto
