// The chase of the run's pointer: the run's protocol, where the character is
// sent from the default random stream, the bounds, the window's focus, and
// the ends of the chase.

#include "actions/character_actions.h"
#include "core/app_lifetime.h"
#include "core/random_stream.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/pointer.h"
#include "script/action_registry.h"
#include "tests/support/character_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

class ChasePointerTest : public test::CharacterScene {
protected:
    ChasePointerTest()
    {
        registerCharacterActions();
        appLifetime().focused = true;
        mouse = createPointer("mouse");
        hero = addHero(a, {"idle"}, 10.0f);
        RandomStream::get("")->reseed(1);
    }
    ~ChasePointerTest() override
    {
        if (chase && state)
            chase->cancel(&context, &state);
        destroyAllPointers();
    }

    // The action of the element, first run: the chase starts.
    int start(const std::string& element)
    {
        test::ParsedDocument document(element);
        chase.reset(createAction(document.get()));
        state = nullptr;
        return chase->run(&context, &state);
    }
    int step() { return chase->run(&context, &state); }
    void pointAt(int x, int y) { mouse->cursor.lastRaw = IntPoint{x, y}; }
    // Where the last chase command sends the character; (-1, -1) without one.
    KestoPoint chasedPoint() const
    {
        return hero->walkQueue.empty() ? KestoPoint{-1.0f, -1.0f} : hero->walkQueue.back().target;
    }

    static constexpr const char* kChase =
        R"(<chase_pointer character="hero" min="10" max="30" left="0" right="800" top="0" bottom="600"/>)";

    Pointer* mouse = nullptr;
    Character* hero = nullptr;
    Context context{nullptr, nullptr, nullptr};
    std::unique_ptr<Action> chase;
    void* state = nullptr;
};

TEST_F(ChasePointerTest, TheCharacterRunsToARandomSpotBetweenMinAndMaxFromThePointer)
{
    context = Context{room, nullptr, mouse};
    EXPECT_EQ(start(kChase), kActionDetach) << "the list goes on";
    EXPECT_TRUE(hero->walkQueue.empty());
    // Hero at (100, 100), the pointer more than 2 x max away. The draws of
    // seed 1 are 16807 and 282475249 over 2^31: a distance of 10.0002 at
    // 0.8265 radians.
    pointAt(300, 250);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_FLOAT_EQ(chasedPoint().x, 293.0f);
    EXPECT_FLOAT_EQ(chasedPoint().y, 256.0f);

    // Between 0.3 x min and 2 x max from the pointer it idles.
    hero->walkQueue.clear();
    pointAt(120, 100);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_TRUE(hero->walkQueue.empty());
    pointAt(102, 100);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_FALSE(hero->walkQueue.empty()) << "nearer than 0.3 x min runs off";

    // Outside the bounds the pointer is not chased.
    hero->walkQueue.clear();
    pointAt(900, 100);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_TRUE(hero->walkQueue.empty());
}

TEST_F(ChasePointerTest, NothingMovesWhileTheWindowHasNoFocus)
{
    context = Context{room, nullptr, mouse};
    start(kChase);
    pointAt(300, 250);
    appLifetime().focused = false;
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_TRUE(hero->walkQueue.empty());
    EXPECT_EQ(RandomStream::get("")->state(), 1u) << "nothing drawn";
    appLifetime().focused = true;
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_FLOAT_EQ(chasedPoint().x, 293.0f);
}

TEST_F(ChasePointerTest, WithoutBoundsOnlyThePointerAtTheOriginIsChased)
{
    context = Context{room, nullptr, mouse};
    start(R"(<chase_pointer character="hero" min="10" max="30"/>)");
    pointAt(300, 250);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_TRUE(hero->walkQueue.empty());
    pointAt(0, 0);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_FLOAT_EQ(chasedPoint().x, 0.0f) << "held inside the bounds";
    EXPECT_FLOAT_EQ(chasedPoint().y, 0.0f);
}

TEST_F(ChasePointerTest, WithMinAndMaxZeroThePointerItselfIsTheTarget)
{
    context = Context{room, nullptr, mouse};
    start(R"(<chase_cursor character="hero" right="800" bottom="600"/>)");
    pointAt(310, 240);
    EXPECT_EQ(step(), kActionSuspend);
    EXPECT_FLOAT_EQ(chasedPoint().x, 310.0f);
    EXPECT_FLOAT_EQ(chasedPoint().y, 240.0f);
}

TEST_F(ChasePointerTest, TheChaseEndsWithoutAPointerOrACharacter)
{
    context = Context{room, nullptr, nullptr};
    EXPECT_EQ(start(R"(<chase_pointer character="nobody"/>)"), kActionDone);
    EXPECT_EQ(start(kChase), kActionDetach);
    EXPECT_EQ(step(), kActionDone) << "no pointer";
    EXPECT_EQ(state, nullptr);

    context = Context{room, nullptr, mouse};
    pointAt(300, 250);
    EXPECT_EQ(start(kChase), kActionDetach);
    LayerStack::remove(hero);
    hero = nullptr;
    EXPECT_EQ(step(), kActionDone) << "the character is gone";
    EXPECT_EQ(state, nullptr);
}

} // namespace
} // namespace kesto
