/*
 * Builds gestures out of other gestures, from definitions loaded as data. Loading fills a shared
 * list that owns the definitions, and each recogniser keeps one progress record per definition,
 * pointing into that list. An event passed to notify() moves, abandons or begins each sequence
 * independently, and begin() and advance() share the counting that fires the result.
 */
#include "scene/input/gesture_sequence.h"

#include "core/number_parse.h"
#include "core/xml_element.h"
#include "scene/input/gesture_patterns.h"
#include "scene/input/pointer.h"

#include <string>
#include <utility>

namespace kesto {
namespace {

PointerHandler* createGestureSequenceRecognizer(Pointer* pointer)
{
    return new GestureSequenceRecognizer(pointer);
}

bool readFlag(const XmlElement& element, const char* name)
{
    return parseInt32(element.findAttribute(name)) != 0;
}

std::size_t countChildren(const XmlElement& element)
{
    std::size_t count = 0;
    for (const XmlElement* child = element.firstChild; child; child = child->nextSibling)
        ++count;
    return count;
}

} // namespace

std::vector<std::unique_ptr<GestureSequence>>& gestureSequences()
{
    static std::vector<std::unique_ptr<GestureSequence>> definitions;
    return definitions;
}

GestureSequence* loadGestureSequence(const XmlElement& element)
{
    auto definition = std::make_unique<GestureSequence>();
    definition->id = registerGestureName(element.readText("name"));
    definition->startAnywhere = readFlag(element, "start_anywhere");
    definition->countEach = readFlag(element, "count_each");
    parseGesturePatternList(element.readText("break_gesture"), definition->breakPatterns);
    definition->resetOnBreak = readFlag(element, "reset_on_break");
    // Every child element becomes a step, whatever its tag, so the child count is the exact size
    // needed.
    definition->steps.reserve(countChildren(element));
    for (const XmlElement* child = element.firstChild; child; child = child->nextSibling) {
        GestureStep& step = definition->steps.emplace_back();
        parseGesturePatternList(child->readText("gesture"), step.patterns);
        child->readUnsigned("count", step.count, 1);
    }
    gestureSequences().push_back(std::move(definition));
    // The list holds pointers, so this address stays good when later definitions make the list
    // grow; it ends when the list is cleared.
    return gestureSequences().back().get();
}

GestureSequenceRecognizer::GestureSequenceRecognizer(Pointer* pointer) : pointer_(pointer)
{
    states_.reserve(gestureSequences().size());
    for (const auto& definition : gestureSequences())
        states_.push_back(SequenceState{definition.get()});
}

void GestureSequenceRecognizer::reset()
{
    // The other fields may stay stale, since begin() sets them before they are read again.
    for (SequenceState& state : states_)
        state.startStep = kIdle;
}

// A sequence under way follows its current step, or is abandoned by a break
// gesture; an idle one (also one just abandoned) may begin with the event:
// at its first step, or at any step that the event makes.
void GestureSequenceRecognizer::notify(const GesturePattern& event)
{
    for (SequenceState& state : states_) {
        const GestureSequence& definition = *state.definition;
        if (state.startStep != kIdle) {
            // The current step is tested before the break patterns, so an event that fits both
            // advances the sequence. One that fits neither changes nothing.
            if (patternsSatisfiedBy(definition.steps[state.currentStep].patterns, event)) {
                advance(state);
            } else if (patternsSatisfiedBy(definition.breakPatterns, event)) {
                state.startStep = kIdle;
                if (definition.resetOnBreak)
                    pointer_->endGesture(definition.id);
            }
        }
        // Skipping definitions without steps also keeps advance() from dividing by zero. A
        // sequence that has just advanced stops here, so one event cannot count for it twice.
        if (state.startStep != kIdle || definition.steps.empty())
            continue;
        std::size_t candidates = definition.startAnywhere ? definition.steps.size() : 1;
        for (std::size_t step = 0; step < candidates; ++step) {
            if (patternsSatisfiedBy(definition.steps[step].patterns, event)) {
                begin(state, step);
                // When several steps fit, the lowest one is where the sequence begins.
                break;
            }
        }
    }
}

void GestureSequenceRecognizer::begin(SequenceState& state, std::size_t step)
{
    state.startStep = step;
    state.currentStep = step;
    state.remaining = state.definition->steps[step].count;
    // The event that begins the sequence already counts toward its first step. With a count of 3,
    // remaining goes from 3 to 2 here, and two more events finish the step.
    advance(state);
}

// A step is done once its count of gestures has come; the sequence moves on
// to the next step, round from the last to the first, and stays under way.
void GestureSequenceRecognizer::advance(SequenceState& state)
{
    // A count of 0 acts like 1: the step is done at its first event.
    if (state.remaining > 1) {
        --state.remaining;
        return;
    }
    const GestureSequence& definition = *state.definition;
    state.currentStep = (state.currentStep + 1) % definition.steps.size();
    state.remaining = definition.steps[state.currentStep].count;
    // With three steps begun at step 1, currentStep goes 2, 0, 1 and the gesture fires on reaching
    // 1 again. A single-step sequence fires each time its step is done.
    if (definition.countEach || state.currentStep == state.startStep)
        pointer_->fireGestureWithExtent(definition.id, -1);
}

void registerGestureSequenceRecognizer()
{
    pointerHandlerFactories().push_back(createGestureSequenceRecognizer);
}

} // namespace kesto
