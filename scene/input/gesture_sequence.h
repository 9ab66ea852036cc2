#pragma once

#include "scene/input/pointer_events.h"
#include "scene/input/pointer_handler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kesto {

class Pointer;
struct XmlElement;

// One step of a data-defined gesture: the gestures that make it, and how
// many of them it takes.
struct GestureStep {
    std::vector<GesturePattern> patterns;
    std::uint32_t count = 1;
};

// A gesture defined in data (a "gesture_sequence" resource): a cycle of
// steps, each a number of other gestures.
struct GestureSequence {
    // The id its name was given.
    int id = 0;
    std::vector<GestureStep> steps;
    // The sequence may begin at any step, not only the first.
    bool startAnywhere = false;
    // The gesture fires at every step, not only when a cycle is complete.
    bool countEach = false;
    // Gestures that abandon a sequence under way.
    std::vector<GesturePattern> breakPatterns;
    // An abandoned sequence undoes the progress its gesture made.
    bool resetOnBreak = false;
};

// The definitions in load order, from the loading of the game data until
// shutdown, which deletes them.
std::vector<std::unique_ptr<GestureSequence>>& gestureSequences();
// Builds a definition from a "gesture_sequence" element ("name", which gets
// the next gesture id, "start_anywhere", "count_each", "break_gesture",
// "reset_on_break", and a step of "gesture" and "count" per child) and
// appends it to the definitions.
GestureSequence* loadGestureSequence(const XmlElement& element);

// Follows the data-defined gestures that existed when its pointer was made,
// from the gesture events it is notified of. Nothing in the engine notifies
// it: the definitions give their names gesture ids that action sets can
// name, and produce no events by themselves.
class GestureSequenceRecognizer : public PointerHandler {
public:
    explicit GestureSequenceRecognizer(Pointer* pointer);

    void reset() override;
    void notify(const GesturePattern& event) override;

private:
    static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);

    struct SequenceState {
        const GestureSequence* definition = nullptr;
        // The step the sequence under way began at; kIdle when none is.
        std::size_t startStep = kIdle;
        std::size_t currentStep = 0;
        std::uint32_t remaining = 0;
    };

    void begin(SequenceState& state, std::size_t step);
    void advance(SequenceState& state);

    Pointer* pointer_;
    std::vector<SequenceState> states_;
};

// Registers the recogniser; its gestures are named by the definitions.
void registerGestureSequenceRecognizer();

} // namespace kesto
