#include "scene/input/gesture_patterns.h"

namespace kesto {
namespace {

bool buttonsAgree(int patternButton, int eventButton)
{
    return patternButton == -1 || eventButton == -1 || patternButton == eventButton;
}

// A size of 0 names nothing in that dimension. A size with a height is met
// in each dimension it names, so sideways movement never makes up for
// height. A width alone is compared width first: an equally wide event
// still needs a height that is not negative (an extent converted into a
// container's space can be).
bool sizeReached(const GesturePattern& pattern, const GesturePattern& event)
{
    if (pattern.height != 0.0f)
        return (pattern.width == 0.0f || event.width >= pattern.width) && event.height >= pattern.height;
    return event.width > pattern.width || (event.width == pattern.width && event.height >= 0.0f);
}

} // namespace

bool patternsMatchId(const std::vector<GesturePattern>& patterns, int id, int button)
{
    for (const GesturePattern& pattern : patterns)
        if (pattern.id == id && buttonsAgree(pattern.button, button))
            return true;
    return false;
}

bool patternsSatisfiedBy(const std::vector<GesturePattern>& patterns, const GesturePattern& event)
{
    for (const GesturePattern& pattern : patterns)
        if (pattern.id == event.id && sizeReached(pattern, event) && buttonsAgree(pattern.button, event.button))
            return true;
    return false;
}

} // namespace kesto
