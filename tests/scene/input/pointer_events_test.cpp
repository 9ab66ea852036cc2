// The event-name and button tables, the gesture pattern reader and the
// pattern tests.

#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/input/gesture_patterns.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/input/pointer_events.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {

// Patterns compare field by field, for the tests' expectations.
bool operator==(const GesturePattern& a, const GesturePattern& b)
{
    // The floats are compared exactly, which works because the sizes used here, such as 12.5 and
    // 100, have exact binary values.
    return a.id == b.id && a.width == b.width && a.height == b.height && a.button == b.button;
}

// Used by the test library to print patterns when an expectation fails. It stands in the namespace
// of GesturePattern, outside the unnamed one, so that lookup by argument type finds it.
std::ostream& operator<<(std::ostream& out, const GesturePattern& p)
{
    return out << "{" << p.id << ", " << p.width << ", " << p.height << ", " << p.button << "}";
}

namespace {

GesturePattern parsed(std::string_view text)
{
    // The result of the reader is dropped, so an unknown name shows up only as id 0.
    GesturePattern pattern;
    parseGestureSpec(pattern, text);
    return pattern;
}

class GestureNamesTest : public ::testing::Test {
protected:
    // Runs before each test and has to bring the table back to its fixed state: one test moves
    // "click" to 27, and others expect 10.
    GestureNamesTest() { registerGestureRecognizers(); }
};

TEST_F(GestureNamesTest, PointerEventsAndGesturesHaveTheirFixedIds)
{
    // The order is the expectation: each name's id is its place in the list plus one, which leaves
    // 0 to mean unknown.
    const std::vector<std::string> names = {
        "over",        "out",        "down",       "up",        "drag_over",  "drag_out",   "missed",
        "circle",      "any",        "click",      "hold",      "side_side",  "infinity",   "sweep_left",
        "sweep_right", "swipe_down", "swipe_left", "swipe_right", "swipe_up", "drag_down",  "drag_left",
        "drag_right",  "drag_up",    "up_down",    "figure8"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(gestureIdByName(names[i]), static_cast<int>(i + 1)) << names[i];
    // Comparing the sizes catches a built-in name that was added but not listed above.
    EXPECT_EQ(gestureIds().size(), names.size());
    EXPECT_EQ(gestureIdByName("wave"), 0);

    EXPECT_EQ(pointerButtonIdByName("mouse_left"), 1);
    EXPECT_EQ(pointerButtonIdByName("mouse_middle"), 2);
    EXPECT_EQ(pointerButtonIdByName("mouse_right"), 3);
    EXPECT_EQ(pointerButtonIdByName("touch"), 4);
    EXPECT_EQ(pointerButtonIdByName("pen"), 0);
}

TEST_F(GestureNamesTest, ANameRegisteredAgainTakesANewIdForLaterPatterns)
{
    EXPECT_EQ(registerGestureName("zigzag"), 26);
    // The name moves on to the next free id, 27. Patterns read earlier would still hold 10.
    EXPECT_EQ(registerGestureName("click"), 27);
    EXPECT_EQ(parsed("click").id, 27);
    EXPECT_EQ(gestureIdByName("zigzag"), 26);
}

TEST_F(GestureNamesTest, PatternsReadNameSizesAndButton)
{
    struct Case {
        const char* text;
        GesturePattern expected;
        // The reader's result depends on the name alone: an unknown button still gives true with
        // button 0, and an unknown name gives false although its size is read.
        bool known;
    };
    // A number without a letter is taken as a height, the sizes may come in either order, and a
    // missing closing bracket does no harm. Button -1 means none was asked for, unlike 0, which is
    // an unknown one.
    const Case cases[] = {
        {"swipe_left[100w]", {17, 100, 0, -1}, true},
        {"circle", {8, 0, 0, -1}, true},
        {"hold[mouse_right]", {11, 0, 0, 3}, true},
        {"swipe_up[30h 12.5w][touch]", {19, 12.5f, 30, 4}, true},
        {"drag_down[40]", {20, 0, 40, -1}, true},
        {"click[pen]", {10, 0, 0, 0}, true},
        {"click[mouse_left", {10, 0, 0, 1}, true},
        {"down", {3, 0, 0, -1}, true},
        {"wave[10w]", {0, 10, 0, -1}, false},
        {"", {0, 0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        // Starts with values that no case expects, so a field the reader fails to set shows up as
        // 99 or 9.
        GesturePattern pattern{99, 9, 9, 9};
        EXPECT_EQ(parseGestureSpec(pattern, c.text), c.known) << c.text;
        EXPECT_EQ(pattern, c.expected) << c.text;
    }
}

TEST_F(GestureNamesTest, AListHasOnePatternPerPiece)
{
    std::vector<GesturePattern> patterns;
    parseGesturePatternList("", patterns);
    EXPECT_TRUE(patterns.empty());
    // An empty piece between two bars still gives a pattern, with id 0, whereas an entirely empty
    // text gives none.
    parseGesturePatternList("swipe_left[100w]|click[mouse_right]||wave", patterns);
    EXPECT_EQ(patterns, (std::vector<GesturePattern>{{17, 100, 0, -1}, {10, 0, 0, 3}, {0, 0, 0, -1}, {0, 0, 0, -1}}));
}

TEST_F(GestureNamesTest, ASizeIsMetByAnEventAtLeastAsLargeInEachDimensionItNames)
{
    struct Case {
        const char* pattern;
        float width;
        float height;
        bool met;
    };
    // For a width alone, the height only settles a tie: 101 by -5 passes on its width, while 100
    // by -5 equals the width and fails on the height.
    const Case cases[] = {
        // A width alone: wider, or as wide and not of a negative height.
        {"swipe_left[100w]", 101, 0, true},
        {"swipe_left[100w]", 100, 0, true},
        {"swipe_left[100w]", 99, 500, false},
        {"swipe_left[100w]", 101, -5, true},
        {"swipe_left[100w]", 100, -5, false},
        // A height alone: sideways movement does not count.
        {"swipe_up[100h]", 0, 100, true},
        {"swipe_up[100h]", 0, 101, true},
        {"swipe_up[100h]", 1, 99, false},
        {"swipe_up[100h]", 500, 0, false},
        // Both: each of them.
        {"swipe_up[50w 20h]", 50, 20, true},
        {"swipe_up[50w 20h]", 80, 90, true},
        {"swipe_up[50w 20h]", 50, 19, false},
        {"swipe_up[50w 20h]", 51, 0, false},
        {"swipe_up[50w 20h]", 49, 90, false},
        // No size.
        {"circle", 0, 0, true},
        {"circle", 30, 40, true},
    };
    for (const Case& c : cases) {
        GesturePattern pattern = parsed(c.pattern);
        // The event takes the pattern's own id and no button, so the size alone decides.
        EXPECT_EQ(patternsSatisfiedBy({pattern}, {pattern.id, c.width, c.height, -1}), c.met)
            << c.pattern << " by " << c.width << " x " << c.height;
    }
}

TEST_F(GestureNamesTest, PatternsAreSatisfiedBySizeButtonAndId)
{
    std::vector<GesturePattern> swipe{parsed("swipe_left[100w]")};
    EXPECT_TRUE(patternsSatisfiedBy(swipe, {17, 101, 0, 1}));
    // The event is twice as wide as needed, but 18 is swipe_right, and size does not make up for
    // another id.
    EXPECT_FALSE(patternsSatisfiedBy(swipe, {18, 200, 0, 1}));

    std::vector<GesturePattern> rightHold{parsed("hold[mouse_right]")};
    EXPECT_TRUE(patternsSatisfiedBy(rightHold, {11, 0, 0, 3}));
    EXPECT_FALSE(patternsSatisfiedBy(rightHold, {11, 0, 0, 1}));
    // An event with button -1 names no button and meets a pattern that asks for one.
    EXPECT_TRUE(patternsSatisfiedBy(rightHold, {11, 0, 0, -1}));
    EXPECT_TRUE(patternsMatchId(rightHold, 11, -1));
    EXPECT_FALSE(patternsMatchId(rightHold, 11, 1));

    std::vector<GesturePattern> circle{parsed("circle")};
    for (int button : {-1, 1, 2, 3, 4})
        EXPECT_TRUE(patternsSatisfiedBy(circle, {8, 0, 0, button})) << button;
    // An empty list is met by nothing, so it does not act as a wildcard.
    EXPECT_FALSE(patternsSatisfiedBy({}, {8, 0, 0, -1}));
}

TEST_F(GestureNamesTest, NeuteredGesturesReadEveryGestureNameAsAny)
{
    connectPointerEventHooks();
    test::ParsedDocument plain("<sysconfig><gestures neuter=\"0\"/></sysconfig>");
    // The event's argument is a pointer to a non-const element, hence the cast.
    fireEvent<EventLoadSysConfigArgListType>(const_cast<XmlElement*>(plain.get()));
    EXPECT_EQ(parsed("circle").id, 8);

    test::ParsedDocument neuter("<sysconfig><gestures neuter=\"1\"/></sysconfig>");
    fireEvent<EventLoadSysConfigArgListType>(const_cast<XmlElement*>(neuter.get()));
    // Only the id is replaced, by that of "any", 9. The width of 100 survives and still restricts
    // the pattern.
    EXPECT_EQ(parsed("circle[100w]"), (GesturePattern{9, 100, 0, -1}));
    EXPECT_EQ(parsed("down").id, 3) << "pointer events stay themselves";
    EXPECT_EQ(parsed("wave").id, 0);
    disconnectStartupHooks();
}

} // namespace
} // namespace kesto
