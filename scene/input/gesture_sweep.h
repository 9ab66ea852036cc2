#pragma once

#include "scene/input/pointer_handler.h"

namespace kesto {

class Pointer;

// Sweeps: two-leg arcs without sharp turns. A leg down and to the left arms
// sweep_left, which a later leg up and to the left fires; down-right then
// up-right is sweep_right. A turn of more than a fifth of a half turn in one
// move disarms both.
class SweepRecognizer : public PointerHandler {
public:
    explicit SweepRecognizer(Pointer* pointer);

    void pointerMoved(const PointerMotion& at) override;
    void reset() override;

private:
    Pointer* pointer_;
    bool armedLeft_ = false;
    bool armedRight_ = false;
};

// Registers the recogniser and its gestures "sweep_left" and "sweep_right".
void registerSweepRecognizer();

} // namespace kesto
