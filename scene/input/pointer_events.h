#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

// One pointer or gesture event, or a pattern that events are matched
// against: an event id, an optional size and an optional button.
struct GesturePattern {
    // 0: a name the event table does not hold.
    int id = 0;
    // 0: no size.
    float width = 0.0f;
    float height = 0.0f;
    // -1: any button.
    int button = -1;
};

// The seven pointer events, with their fixed ids; gestures take the ids after
// them.
inline constexpr int kEventOver = 1;
inline constexpr int kEventOut = 2;
inline constexpr int kEventDown = 3;
inline constexpr int kEventUp = 4;
inline constexpr int kEventDragOver = 5;
inline constexpr int kEventDragOut = 6;
inline constexpr int kEventMissed = 7;

// Event name to id, built on first use with the seven pointer events.
std::map<std::string, int, std::less<>>& gestureIds();
// 0 for a name the table does not hold.
int gestureIdByName(std::string_view name);
// Gives the name the next id of the counter (which starts after the pointer
// events), replacing any id it had, and answers it.
int registerGestureName(const std::string& name);

// Button name to id: "mouse_left" 1, "mouse_middle" 2, "mouse_right" 3,
// "touch" 4.
const std::map<std::string, int, std::less<>>& pointerButtonIds();
// 0 for a name the table does not hold; no pointer presses button 0.
int pointerButtonIdByName(std::string_view name);

// Reads name[...][...]: a bracket group that begins with a digit holds sizes
// ("100w" a width, "50h" or any other letter a height, separated by spaces),
// any other group names the button. True when the name is known.
bool parseGestureSpec(GesturePattern& out, std::string_view text);
// One pattern per piece of the text between '|'; an empty text gives none.
void parseGesturePatternList(std::string_view text, std::vector<GesturePattern>& out);

// "neuter" of the "gestures" configuration section: every gesture a pattern
// names is read as "any", so any gesture satisfies it.
bool& gesturesNeutered();

// Connects the reader of the "gestures" section's "neuter".
void connectPointerEventHooks();

} // namespace kesto
