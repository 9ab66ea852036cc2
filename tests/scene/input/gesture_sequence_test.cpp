// Data-defined gestures: reading "gesture_sequence" resources, the ids their
// names take, and how the recogniser follows their steps when notified.

#include "core/app_events.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/event.h"
#include "scene/input/gesture_sequence.h"
#include "state/gesture_sequence_item.h"
#include "tests/scene/input/gesture_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// Turns short XML texts into gesture sequences, feeds events to a recogniser by hand and reads how
// often each sequence has fired. load gives the definition a test needs, and notifyAll passes
// events to GestureSequenceRecognizer::notify and looks the sequence's id up in the global tracker
// after each one. Those counts live in the tracker, not in the recogniser, so they build up over
// successive notifyAll calls in a test. A recogniser follows the definitions that exist when it is
// made, so the loads have to come first.
class GestureSequenceTest : public test::GestureSceneTest {
protected:
    // The parsed document ends with this call, so the sequence has to keep what it read from the
    // XML. The pointer is borrowed: gestureSequences() holds the owning entry.
    static GestureSequence* load(const char* text)
    {
        test::ParsedDocument document(text);
        return loadGestureSequence(*document);
    }

    // An event of the gesture: no size, no button.
    static GesturePattern event(const char* name, float width = 0.0f)
    {
        // The id is looked up at each call, so once a loaded sequence has taken over a name, this
        // gives the sequence's id.
        return GesturePattern{gestureIdByName(name), width, 0.0f, -1};
    }

    // Notifies the recogniser of the events; answers the sequence's gestures
    // fired after each.
    std::vector<int> notifyAll(GestureSequenceRecognizer& recogniser, const GestureSequence& sequence,
                               std::initializer_list<GesturePattern> events)
    {
        std::vector<int> counts;
        for (const GesturePattern& pattern : events) {
            recogniser.notify(pattern);
            const auto& stats = globalPointerTracker().stats();
            auto found = stats.find(sequence.id);
            // An id absent from the stats reads as 0. The results are running totals, not the
            // increase caused by each event.
            counts.push_back(found == stats.end() ? 0 : found->second.count);
        }
        return counts;
    }
};

TEST_F(GestureSequenceTest, AResourceGivesItsNameTheNextIdAndReadsItsSteps)
{
    // The built-in names hold ids 1 to 25, so this sequence gets 26. The nameless one loaded after
    // it still uses up an id, 27.
    GestureSequence* zigzag = load(R"(<gesture_sequence name="zigzag" start_anywhere="1" count_each="true"
        break_gesture="click|hold[mouse_right]" reset_on_break="2">
      <step gesture="swipe_left|swipe_right[50w]" count="3"/>
      <step gesture="circle"/>
      <step/>
    </gesture_sequence>)");
    GestureSequence* bare = load(R"(<gesture_sequence/>)");
    ASSERT_EQ(gestureSequences().size(), 2u);
    EXPECT_EQ(gestureSequences()[0].get(), zigzag);
    EXPECT_EQ(zigzag->id, 26);
    EXPECT_EQ(gestureIdByName("zigzag"), 26);
    EXPECT_TRUE(zigzag->startAnywhere);
    // The text "true" does not read as a number and leaves the flag off, while the 2 of
    // reset_on_break sets its flag, since it need not be exactly 1.
    EXPECT_FALSE(zigzag->countEach) << "flags are numbers";
    EXPECT_TRUE(zigzag->resetOnBreak);
    ASSERT_EQ(zigzag->breakPatterns.size(), 2u);
    EXPECT_EQ(zigzag->breakPatterns[1].id, gestureIdByName("hold"));
    EXPECT_EQ(zigzag->breakPatterns[1].button, 3);
    ASSERT_EQ(zigzag->steps.size(), 3u);
    EXPECT_EQ(zigzag->steps[0].count, 3u);
    ASSERT_EQ(zigzag->steps[0].patterns.size(), 2u);
    EXPECT_EQ(zigzag->steps[0].patterns[1].width, 50.0f);
    // A step without a count is done after one matching event.
    EXPECT_EQ(zigzag->steps[1].count, 1u);
    EXPECT_TRUE(zigzag->steps[2].patterns.empty());

    EXPECT_EQ(bare->id, 27);
    EXPECT_FALSE(bare->startAnywhere || bare->countEach || bare->resetOnBreak);
    EXPECT_TRUE(bare->steps.empty());
    EXPECT_TRUE(bare->breakPatterns.empty());
}

TEST_F(GestureSequenceTest, ANameOfABuiltInGestureTakesTheNameOverWhileItsRecogniserKeepsItsId)
{
    // The id has to be fetched before the load, because afterwards the name leads to the sequence.
    int builtIn = gestureIdByName("click");
    GestureSequence* taken = load(R"(<gesture_sequence name="click"><step gesture="circle"/></gesture_sequence>)");
    EXPECT_NE(taken->id, builtIn);
    EXPECT_EQ(gestureIdByName("click"), taken->id);
    GesturePattern pattern;
    ASSERT_TRUE(parseGestureSpec(pattern, "click"));
    EXPECT_EQ(pattern.id, taken->id) << "patterns read from now on name the sequence";

    mouse->move(100, 100);
    mouse->press(kLeftButton);
    mouse->release(kLeftButton);
    const auto& stats = globalPointerTracker().stats();
    // This must be an ASSERT: at() below throws when the id has no entry.
    ASSERT_TRUE(stats.count(builtIn));
    EXPECT_EQ(stats.at(builtIn).count, 1) << "a click still fires the built-in id";
    EXPECT_FALSE(stats.count(taken->id));
}

TEST_F(GestureSequenceTest, ACycleOfStepsFiresOnceItIsCompleteOrAtEveryStepWithCountEach)
{
    const GestureSequence& cycle = *load(R"(<gesture_sequence name="cycle">
      <step gesture="click" count="2"/><step gesture="swipe_left[20w]"/></gesture_sequence>)");
    const GestureSequence& each = *load(R"(<gesture_sequence name="each" count_each="1">
      <step gesture="click" count="2"/><step gesture="swipe_left[20w]"/></gesture_sequence>)");
    GestureSequenceRecognizer recogniser(mouse);
    // The first swipe finds the sequence idle and waiting for a click, so it is ignored. Two
    // clicks finish step one with a circle ignored between them, the swipe of 10 misses the 20
    // asked for, and the swipe of 30 completes the cycle.
    EXPECT_EQ(notifyAll(recogniser, cycle, {event("swipe_left", 30), event("click"), event("circle"), event("click"),
                                            event("swipe_left", 10), event("swipe_left", 30)}),
              (std::vector<int>{0, 0, 0, 0, 0, 1}))
        << "only the first step starts it; other events neither advance nor break it";
    // The earlier events already gave this sequence one firing for the pair of clicks and one for
    // the wide swipe, hence the 2 at the start. The second click then makes 3 and the swipe 4.
    EXPECT_EQ(notifyAll(recogniser, each, {event("click"), event("click"), event("swipe_left", 30)}),
              (std::vector<int>{2, 3, 4}))
        << "it followed the events of the other sequence too: two steps done, and under way";
    EXPECT_EQ(notifyAll(recogniser, cycle, {event("click"), event("click"), event("swipe_left", 30)}),
              (std::vector<int>{2, 2, 3}))
        << "it stays under way: the events of the other sequence completed a second cycle";
}

TEST_F(GestureSequenceTest, StartAnywhereBeginsAtTheFirstStepTheEventMakes)
{
    const GestureSequence& anywhere = *load(R"(<gesture_sequence name="anywhere" start_anywhere="1">
      <step gesture="click"/><step gesture="circle"/><step gesture="hold"/></gesture_sequence>)");
    GestureSequenceRecognizer recogniser(mouse);
    // The circle does the second step, the hold the third, and the click wraps round to the first,
    // which makes three steps and one firing. The last circle only begins the next cycle.
    EXPECT_EQ(notifyAll(recogniser, anywhere, {event("circle"), event("hold"), event("click"), event("circle")}),
              (std::vector<int>{0, 0, 1, 1}))
        << "begun at the circle, it is complete when the click brings it back there";
}

TEST_F(GestureSequenceTest, ABreakGestureAbandonsASequenceUnderWayAndMayEndItsProgress)
{
    const GestureSequence& kept = *load(R"(<gesture_sequence name="kept" count_each="1" break_gesture="hold">
      <step gesture="click"/><step gesture="circle"/><step gesture="any"/></gesture_sequence>)");
    const GestureSequence& undone = *load(
        R"(<gesture_sequence name="undone" count_each="1" break_gesture="hold|click" reset_on_break="1">
      <step gesture="click"/><step gesture="circle"/><step gesture="any"/></gesture_sequence>)");
    GestureSequenceRecognizer recogniser(mouse);
    // The click fires once and the hold makes the sequence idle. Without reset_on_break the count
    // of 1 stays on the tracker.
    EXPECT_EQ(notifyAll(recogniser, kept, {event("click"), event("hold"), event("circle")}),
              (std::vector<int>{1, 1, 1})) << "abandoned: the circle is no step of an idle sequence";
    EXPECT_EQ(notifyAll(recogniser, undone, {event("click"), event("hold")}), (std::vector<int>{1, 0}))
        << "reset_on_break ends the gesture on the trackers";
    // The second click is both a break and the first step: the count drops to 0 and rises to 1
    // again within one event. The circle then makes 2.
    EXPECT_EQ(notifyAll(recogniser, undone, {event("click"), event("click"), event("circle")}),
              (std::vector<int>{1, 1, 2})) << "a break that makes the first step starts it again at once";

    // The sequence "undone" is waiting for its third step, "any", at this point. Without the reset
    // the next event would advance it and the count would be 3 at once; the tracker's count of 2
    // is not touched.
    recogniser.reset();
    EXPECT_EQ(notifyAll(recogniser, undone, {event("any"), event("click")}), (std::vector<int>{2, 3}))
        << "a reset leaves every sequence idle";
}

TEST_F(GestureSequenceTest, OnlyRecognisersMadeAfterADefinitionKnowIt)
{
    const GestureSequence& later = *load(R"(<gesture_sequence name="later" count_each="1">
      <step gesture="click"/></gesture_sequence>)");
    // A definition without steps is loaded as well, so the new recogniser has to follow events
    // with an entry that has nothing to advance.
    load(R"(<gesture_sequence name="empty"/>)");
    // The handler is picked by position, so this line depends on the order in which the pointer's
    // handlers are installed.
    mouse->handlers[1]->notify(event("click"));
    EXPECT_FALSE(globalPointerTracker().stats().count(later.id)) << "the pointer was made before it";
    GestureSequenceRecognizer recogniser(mouse);
    EXPECT_EQ(notifyAll(recogniser, later, {event("click")}), (std::vector<int>{1}));
}

TEST_F(GestureSequenceTest, TheResourceItemReadsItsElementOnceAndShutdownDropsTheDefinitions)
{
    registerGestureSequenceItem();
    connectGestureRecognizerHooks();
    test::ParsedDocument document(R"(<gesture_sequence name="item"><step gesture="click"/></gesture_sequence>)");
    ElementRegistry& registry = resourceItemRegistry();
    bool defer = false;
    ASSERT_TRUE(registry.accept(document.get(), nullptr, &defer));
    EXPECT_TRUE(defer);
    void* slot = nullptr;
    // The first call stores the new sequence in the slot. The second gets the same slot back,
    // already filled, and the list must still hold one definition.
    EXPECT_FALSE(registry.begin(document.get(), nullptr, nullptr, &slot));
    EXPECT_FALSE(registry.begin(document.get(), nullptr, nullptr, &slot));
    ASSERT_EQ(gestureSequences().size(), 1u);
    EXPECT_EQ(slot, gestureSequences()[0].get());

    // The definitions are destroyed here and slot dangles from now on, which is why it is compared
    // before the event.
    fireEvent<EventShutdownArgListType>();
    EXPECT_TRUE(gestureSequences().empty());
    // Takes the hooks off again so that they do not act on events fired by later tests.
    disconnectStartupHooks();
}

} // namespace
} // namespace kesto
