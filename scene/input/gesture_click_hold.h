#pragma once

#include "core/rect.h"
#include "scene/input/pointer_handler.h"

#include <cstdint>

namespace kesto {

class Pointer;

// Clicks, holds and "any" of one button. A press and release that stays
// within the click limit is a click; a press that rests for the hold
// threshold is a hold instead, which lasts until it moves beyond the hold
// limit or the button is released. Every release of the button is "any".
class ClickHoldRecognizer : public PointerHandler {
public:
    ClickHoldRecognizer(Pointer* pointer, int button);

    void pointerMoved(const PointerMotion& at) override;
    void pointerPressed(const PointerMotion& at, int button) override;
    void pointerReleased(const PointerMotion& at, int button) override;
    void update() override;

private:
    Pointer* pointer_;
    int button_;
    IntPoint press_;
    bool clickMoved_ = false;
    bool holdActive_ = false;
    bool holdHappened_ = false;
    std::uint32_t pressTime_ = 0;
};

// Registers the recogniser (one per button) and its gestures "any", "click"
// and "hold".
void registerClickHoldRecognizer();

} // namespace kesto
