#pragma once

#include <memory>
#include <vector>

namespace kesto {

class Pointer;
struct GesturePattern;
struct PointerMotion;

// A gesture recogniser of one pointer: it watches the pointer's stroke and
// fires gesture events through the pointer. Every pointer gets one instance of
// each registered recogniser when it is created, and owns them.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // After every accepted move, unless the pointer is panning.
    virtual void pointerMoved(const PointerMotion&) {}
    // For the first button of a press only.
    virtual void pointerPressed(const PointerMotion&, int) {}
    // For every release of a held button.
    virtual void pointerReleased(const PointerMotion&, int) {}
    // Every tick.
    virtual void update() {}
    // After a jump of the pointer, and when the pointer is reset.
    virtual void reset() {}
    // A gesture event for recognisers built from other gestures. The pointer
    // never calls it: data-defined gestures follow only the events they are
    // handed.
    virtual void notify(const GesturePattern&) {}
};

using PointerHandlerFactory = PointerHandler* (*)(Pointer* pointer);
// For recognisers that watch one button: called once per button id.
using IndexedPointerHandlerFactory = PointerHandler* (*)(Pointer* pointer, int button);

// The recognisers' factories, in registration order.
std::vector<PointerHandlerFactory>& pointerHandlerFactories();
std::vector<IndexedPointerHandlerFactory>& indexedPointerHandlerFactories();

// The recognisers of a new pointer: one from each factory, then one from each
// button factory for every button id in turn.
void installPointerHandlers(Pointer* pointer, std::vector<std::unique_ptr<PointerHandler>>& handlers);

} // namespace kesto
