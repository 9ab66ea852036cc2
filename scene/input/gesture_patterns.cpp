#include "scene/input/gesture_patterns.h"

namespace kesto {
namespace {

bool buttonsAgree(int patternButton, int eventButton)
{
    return patternButton == -1 || eventButton == -1 || patternButton == eventButton;
}

bool sizeReached(const GesturePattern& pattern, const GesturePattern& event)
{
    return event.width > pattern.width || (event.width == pattern.width && event.height >= pattern.height);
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
