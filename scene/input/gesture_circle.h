#pragma once

#include "scene/input/pointer_handler.h"

namespace kesto {

class Pointer;

// Circles: the stroke goes round the centre of its recent box. Four steps
// from quadrant to quadrant in one sense make a circle; the first step
// against the sense counted so far only turns the sense round. A fresh
// recogniser counts counter-clockwise, so a clockwise circle needs a fifth
// step. A sharp turn starts the count again.
class CircleRecognizer : public PointerHandler {
public:
    explicit CircleRecognizer(Pointer* pointer);

    void pointerMoved(const PointerMotion& at) override;
    void reset() override;

private:
    Pointer* pointer_;
    // 0 above-left, 1 above-right, 2 below-right, 3 below-left: clockwise on
    // the screen.
    int quadrant_ = 0;
    int steps_ = 0;
    bool clockwise_ = false;
};

// Registers the recogniser and its gesture "circle".
void registerCircleRecognizer();

} // namespace kesto
