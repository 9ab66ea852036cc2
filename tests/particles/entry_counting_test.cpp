// Triggers and containers: entries told apart by record address, the
// destroying, inverted and speed-bounded forms, the attribute they
// accumulate and the thresholds of their count.

#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "particles/entry_counting_modifiers.h"
#include "script/scene_events.h"
#include "tests/particles/modifier_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

using particleModifiers::Container;
using particleModifiers::Trigger;

// A box sprite at (100, 100) holding a circle of radius 20 (the shape of
// every element below unless it says otherwise).
class EntryCountingTest : public ModifierTest {
protected:
    // Attaches the element to the box and refreshes the box once, before a test hands records
    // straight to the modifier. Tests that attach several in turn remove each with
    // detach(attached.back()), which relies on it being the newest record. The pointer returned
    // here is not to be used after that.
    template <class Modifier>
    Modifier* on(const std::string& element)
    {
        auto* modifier = attachedAs<Modifier>(box, element);
        box->refreshAttached();
        return modifier;
    }
    // Ten records, the first `inside` of them in the circle, the rest out.
    static std::vector<EmitterParticle0> tenWith(int inside)
    {
        // The inside points are the circle's centre and the others lie 200 away on both axes, far
        // beyond the radius of 20, so rounding at the edge plays no part.
        std::vector<KestoPoint> points;
        for (int index = 0; index < 10; ++index)
            points.push_back(index < inside ? KestoPoint{100.0f, 100.0f} : KestoPoint{300.0f, 300.0f});
        return particlesAt(points);
    }

    TestSprite* box = placed(room, "box", 100.0f, 100.0f);
};

// A modifier remembers which record addresses were inside at its last call and counts those that
// are new. The count runs 3, 3, then 3 as record 0 leaves, and 4 when it returns. Both forms are
// driven through their common base class.
TEST_F(EntryCountingTest, AParticleIsCountedWhenItEntersAndAgainWhenItComesBack)
{
    for (const char* element : {"<trigger radius=\"20\"/>", "<container radius=\"20\"/>"}) {
        auto* modifier = dynamic_cast<particleModifiers::EntryCountingModifier*>(attached(box, element));
        ASSERT_NE(modifier, nullptr);
        box->refreshAttached();
        std::vector<EmitterParticle0> records = tenWith(3);
        modifier->updateParticlesKind0(records, 0.016f, 1.0f);
        modifier->updateParticlesKind0(records, 0.016f, 1.0f);
        EXPECT_EQ(modifier->count, 3u) << element << ": staying inside counts once";
        records[0].position = {300.0f, 300.0f};
        modifier->updateParticlesKind0(records, 0.016f, 1.0f);
        records[0].position = {100.0f, 100.0f};
        // An age of 0 makes this record free, so putting it in the circle must not raise the count
        // to 5.
        records[9].age = 0;
        records[9].position = {100.0f, 100.0f};
        modifier->updateParticlesKind0(records, 0.016f, 1.0f);
        EXPECT_EQ(modifier->count, 4u) << element << ": back in counts again, a free record never";
        EXPECT_EQ(records[1].age, 1u);
        box->detach(box->attached.back());
    }
}

// Destroying sets the age to 0 and frees the record in its pool, but the entry is still counted
// and remembered: of ten particles four are killed and six stay alive.
TEST_F(EntryCountingTest, DestroyKillsEnteringParticlesAndStillCountsThem)
{
    Trigger* trigger = on<Trigger>("<trigger radius=\"20\" destroy=\"1\"/>");
    std::vector<EmitterParticle0> records = tenWith(4);
    trigger->updateParticlesKind0(records, 0.016f, 1.0f);
    EXPECT_EQ(trigger->count, 4u);
    EXPECT_EQ(liveCount(records), 6);
    EXPECT_EQ(trigger->insideSets.current.size(), 4u) << "killed, they are still inside this update";

    // The same on every kind's records.
    std::vector<EmitterParticle3> physics(2);
    // Only the first of the two records is made live. Its offset of 5 on each axis is about 7 from
    // the centre, well inside the radius, and raises the count from 4 to 5.
    physics[0].age = 1;
    physics[0].position = {105.0f, 95.0f};
    trigger->updateParticlesKind3(physics, 0.016f, 1.0f);
    EXPECT_EQ(trigger->count, 5u);
    EXPECT_EQ(physics[0].age, 0u);
}

// Six of the ten particles lie outside and one of them is free, which leaves 5. The call with an
// empty vector comes first and must add nothing. A trigger also leaves the named attribute alone,
// so no entry for it appears on the box.
TEST_F(EntryCountingTest, AnInvertedTriggerCountsLiveParticlesOutside)
{
    Trigger* trigger = on<Trigger>("<trigger radius=\"20\" inverted=\"1\" attribute=\"unused\"/>");
    std::vector<EmitterParticle0> records = tenWith(4);
    records[9].age = 0;
    std::vector<EmitterParticle1> none;
    trigger->updateParticlesKind1(none, 0.016f, 1.0f);
    trigger->updateParticlesKind0(records, 0.016f, 1.0f);
    EXPECT_EQ(trigger->count, 5u);
    EXPECT_EQ(box->attributes.count("unused"), 0u);
}

TEST_F(EntryCountingTest, ThresholdsFireInAscendingOrderOnceEachAndAFinalOneStops)
{
    // "later" gets a recording list as well, so that a threshold of 20 firing too early or after
    // the stop would show up in the notes.
    for (const char* name : {"entered", "five", "ten", "twelve", "later"})
        noteList(name);
    // The thresholds are written out of order, so firing in ascending order cannot come from the
    // document. Six children leave five entries in the list, and two of the six ask for 20.
    Trigger* trigger = on<Trigger>(R"(<trigger radius="20">
        <at threshold="10" actions="ten"/><at threshold="5" actions="five"/>
        <at threshold="13" actions="nothing_of_that_name"/><at threshold="20" actions="later"/>
        <at threshold="12" actions="twelve" final="1"/><reach threshold="20" actions="later"/>
      </trigger>)");
    ASSERT_EQ(trigger->thresholds.size(), 5u);
    // Eleven entries reach 5 and 10 but not 12. The two that fire are taken out of the list, which
    // goes from five to three.
    std::vector<EmitterParticle0> records = particlesAt(std::vector<KestoPoint>(11, KestoPoint{100.0f, 100.0f}));
    trigger->updateParticlesKind0(records, 0.016f, 1.0f);
    EXPECT_EQ(notes, (std::vector<std::string>{"five", "ten"}));
    EXPECT_TRUE(trigger->fired);
    EXPECT_EQ(trigger->thresholds.size(), 3u) << "thresholds with actions fire once";

    trigger->updateParticlesKind0(records, 0.016f, 1.0f);
    EXPECT_EQ(notes.size(), 2u);

    // New records at other addresses, since the first eleven are remembered as inside and would
    // not count again. They bring the count to 14, past 12 and 13, but the final threshold at 12
    // ends the pass.
    std::vector<EmitterParticle0> more = particlesAt(std::vector<KestoPoint>(3, KestoPoint{100.0f, 100.0f}));
    trigger->updateParticlesKind0(more, 0.016f, 1.0f);
    EXPECT_EQ(notes, (std::vector<std::string>{"five", "ten", "twelve"})) << "the final one ends the pass";
    EXPECT_EQ(trigger->count, 14u);
    EXPECT_TRUE(trigger->stopAfterFiring);
    // Nine more entries would make 23 and reach the threshold of 20, so both the count and the
    // notes show that the modifier has stopped.
    std::vector<EmitterParticle0> after = particlesAt(std::vector<KestoPoint>(9, KestoPoint{100.0f, 100.0f}));
    trigger->updateParticlesKind0(after, 0.016f, 1.0f);
    EXPECT_EQ(trigger->count, 14u) << "a stopped modifier does nothing";
    EXPECT_EQ(notes.size(), 3u);
}

TEST_F(EntryCountingTest, EntryListsRunOncePerUpdateOrPerEntryUntilSomethingFires)
{
    noteList("entered");
    noteList("threshold");
    // Without thresholds nothing fires that could end the entry list, so three entries give three
    // notes.
    Trigger* trigger = on<Trigger>("<trigger radius=\"20\" actions=\"entered\"/>");
    std::vector<EmitterParticle0> records = tenWith(3);
    trigger->updateParticlesKind0(records, 0.016f, 1.0f);
    EXPECT_EQ(notes.size(), 3u) << "a trigger runs its list for every entry";
    box->detach(box->attached.back());

    notes.clear();
    Container* every =
        on<Container>(R"(<container radius="20" actions="entered" run_every="1"><t threshold="5" actions="threshold"/></container>)");
    // The three vectors of this part stay alive together, so each has addresses of its own and its
    // particles count as new entries.
    std::vector<EmitterParticle0> first = tenWith(3);
    every->updateParticlesKind0(first, 0.016f, 1.0f);
    EXPECT_EQ(notes.size(), 3u);
    // The count goes from 3 to 6 and passes the threshold of 5. The entry list runs for the three
    // new entries first and the threshold's list after them, which gives the order expected below.
    std::vector<EmitterParticle0> second = tenWith(3);
    every->updateParticlesKind0(second, 0.016f, 1.0f);
    EXPECT_EQ(notes, (std::vector<std::string>{"entered", "entered", "entered", "entered", "entered", "entered",
                                               "threshold"}));
    // Entries are still counted after the threshold has fired, up to 9, but they no longer run the
    // entry list.
    std::vector<EmitterParticle0> third = tenWith(3);
    every->updateParticlesKind0(third, 0.016f, 1.0f);
    EXPECT_EQ(notes.size(), 7u) << "the threshold set fired";
    EXPECT_EQ(every->count, 9u);
    box->detach(box->attached.back());

    notes.clear();
    Container* once = on<Container>("<container radius=\"20\" actions=\"entered\" run_once=\"1\"/>");
    std::vector<EmitterParticle0> fourth = tenWith(3);
    once->updateParticlesKind0(fourth, 0.016f, 1.0f);
    EXPECT_EQ(notes.size(), 1u);
    // The return comes before the entries are added to the count, so it stays at 0 although three
    // particles went in.
    EXPECT_EQ(once->count, 0u) << "run_once returns at the first firing";
    once->updateParticlesKind0(fourth, 0.016f, 1.0f);
    EXPECT_EQ(notes.size(), 1u);
}

// The speed is the sum of the absolute components, not the vector's length, and both bounds are
// inclusive: 30 + 20 = 50 passes either bound, 49 fails the minimum and 51 the maximum. By length,
// (30, -20) is only about 36 and would fail a minimum of 50.
TEST_F(EntryCountingTest, ContainerSpeedBoundsHitTestAndAttribute)
{
    struct Row {
        const char* element;
        KestoPoint velocity;
        unsigned counted;
    };
    const Row rows[] = {
        {"<container radius=\"20\" min_speed=\"0\"/>", {0.0f, 0.0f}, 3},
        {"<container radius=\"20\" min_speed=\"-1\"/>", {0.0f, 0.0f}, 3},
        {"<container radius=\"20\" min_speed=\"50\"/>", {30.0f, -20.0f}, 3},
        {"<container radius=\"20\" min_speed=\"50\"/>", {30.0f, -19.0f}, 0},
        {"<container radius=\"20\" max_speed=\"50\"/>", {-30.0f, 20.0f}, 3},
        {"<container radius=\"20\" max_speed=\"50\"/>", {-30.0f, 21.0f}, 0},
        {"<container radius=\"20\" max_speed=\"0\"/>", {0.0f, 0.0f}, 3},
        // The box's mask holds nothing.
        {"<container radius=\"20\" hit_test=\"1\"/>", {0.0f, 0.0f}, 0},
    };
    for (const Row& row : rows) {
        Container* container = on<Container>(row.element);
        // All three particles are at the centre, so a count of 0 comes from the speed bound or the
        // hit test and not from the shape.
        std::vector<EmitterParticle0> records =
            particlesAt(std::vector<KestoPoint>(3, KestoPoint{100.0f, 100.0f}), row.velocity);
        container->updateParticlesKind0(records, 0.016f, 1.0f);
        EXPECT_EQ(container->count, row.counted) << row.element << " " << row.velocity.x << ", " << row.velocity.y;
        box->detach(box->attached.back());
    }
}

// With no modifier the entries are added: 1 + 3 = 4. A signed one adds its product: 1 - 0.5 * 3 =
// -0.5. "*2" and "5" replace the value by factor times entries, 6 and 15, so an update without
// entries sets it to 0 while the adding forms keep it.
TEST_F(EntryCountingTest, TheContainerAccumulatesItsEntriesIntoTheOwnersAttribute)
{
    struct Row {
        const char* modifier;
        float start;
        float afterThree;
        float afterNone;
    };
    const Row rows[] = {
        {"", 1.0f, 4.0f, 4.0f},
        {"*2", 1.0f, 6.0f, 0.0f},
        {"5", 1.0f, 15.0f, 0.0f},
        {"-0.5", 1.0f, -0.5f, -0.5f},
    };
    for (const Row& row : rows) {
        std::string element = "<container radius=\"20\" attribute=\"caught\"";
        // The empty row leaves the element's attribute out entirely instead of writing an empty
        // one.
        if (*row.modifier)
            element += std::string(" attribute_mod=\"") + row.modifier + "\"";
        Container* container = on<Container>(element + "/>");
        box->attributes["caught"] = row.start;
        std::vector<EmitterParticle0> records = tenWith(3);
        container->updateParticlesKind0(records, 0.016f, 1.0f);
        EXPECT_FLOAT_EQ(box->attributes["caught"], row.afterThree) << row.modifier;
        // The same vector again, so the three particles are already known and the update has no
        // entries.
        container->updateParticlesKind0(records, 0.016f, 1.0f);
        EXPECT_FLOAT_EQ(box->attributes["caught"], row.afterNone) << row.modifier;
        box->detach(box->attached.back());
    }
}

// There is one memory of the last call, not one per emitter. The first call counts 2, the second
// counts 1 and replaces the memory, and the third finds the first two particles new again: 2 + 1 +
// 2 = 5.
TEST_F(EntryCountingTest, TheInsideSetsAreSharedByEveryBoundEmitter)
{
    Trigger* trigger = on<Trigger>("<trigger radius=\"20\"/>");
    std::vector<EmitterParticle0> first = tenWith(2);
    std::vector<EmitterParticle1> second(2);
    second[0].age = 1;
    second[0].position = {100.0f, 100.0f};
    trigger->updateParticlesKind0(first, 0.016f, 1.0f);
    trigger->updateParticlesKind1(second, 0.016f, 1.0f);
    trigger->updateParticlesKind0(first, 0.016f, 1.0f);
    EXPECT_EQ(trigger->count, 5u) << "each call compares with the call before it";
}

// A looping fountain over a bucket: the container shows its catch through
// an attribute listener, the trigger's threshold sets a flag.
TEST_F(EntryCountingTest, AFountainFillsABucketWithRecordedCounts)
{
    TestSprite* bucket = placed(room, "bucket", 100.0f, 260.0f);
    bool flag = false;
    noteList("splash");
    // Starts at a value no catch can give, so a listener that is never called would show.
    float shown = -1.0f;
    // The function refers to locals of this test, so it is disconnected below before they go out
    // of scope.
    int listener = Event<EventSpriteAttributeUpdatedArgListType>::connect(
        [&](const EventSpriteAttributeUpdatedArgListType& args) {
            if (args.sprite == bucket && args.name == "caught")
                shown = bucket->attributes["caught"];
        });
    attached(bucket, "<container shape=\"rect\" width=\"60\" height=\"30\" attribute=\"caught\"/>");
    attached(bucket, R"(<trigger shape="rect" width="60" height="30"><t threshold="10" actions="splash"/></trigger>)");
    // One binding of the sprite is enough for both modifiers attached to it.
    bindModifier(bucket, "bucket", host);
    // Heading 0 is up, so the range from 150 to 210 is a cone around straight down, towards the
    // bucket 60 below the host.
    EmitterInstance* instance = emitterInstanceOf(instanceOf(emitterOf(
        R"(<particles max="60" emit_time="0.05"/><emit heading="150" max_heading="210" speed="120" max_speed="200"/>
           <lifetime particle="2"/>)")));
    for (int frame = 0; frame < 60; ++frame) {
        pass(16);
        // pass refreshes the host only, so the bucket needs a refresh of its own in each frame,
        // and the queue is run so that deferred calls do not pile up over the frames.
        bucket->refreshAttached();
        DeferredCallQueue::instance().run();
    }
    flag = !notes.empty();
    Event<EventSpriteAttributeUpdatedArgListType>::disconnect(listener);
    // Recorded once from this run.
    EXPECT_FLOAT_EQ(shown, 13.0f);
    // The trigger has the container's shape and position, and the 13 entries shown exceed its
    // threshold of 10.
    EXPECT_TRUE(flag);
    // The first of the 60 frames only records the times. The other 59 make 944 ms, which hold 18
    // intervals of 50 ms, and no particle reaches its lifetime of 2 seconds.
    EXPECT_EQ(liveCount(instance->particles0), 18);
}

} // namespace
} // namespace kesto::test
