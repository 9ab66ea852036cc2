/*
 * Checks the named random streams: the sequence a seed produces, the float range, how a new stream
 * gets its seed, and what the running app does to the default stream. Seeds depend on the tick
 * count, so the tests pin it with virtual time where the value matters.
 */
#include "core/random_stream.h"
#include "platform/compat/testing.h"
#include "tests/support/headless_app.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

TEST(RandomStream, StepsTheMinimalStandardGenerator)
{
    RandomStream* stream = RandomStream::get("pinned");
    stream->reseed(1);
    // Each state is the one before times 16807, modulo 2^31 - 1.
    const std::uint32_t expected[] = {16807, 282475249, 1622650073, 984943658, 1144108930};
    for (std::uint32_t state : expected) {
        stream->step();
        EXPECT_EQ(stream->state(), state);
    }
    stream->reseed(0);
    EXPECT_EQ(stream->seed(), 1u) << "a zero seed keeps the stream's seed";
    EXPECT_EQ(stream->state(), 1u);
}

TEST(RandomStream, NextFloatStaysBelowOneAtTheLargestState)
{
    RandomStream* stream = RandomStream::get("edge");
    stream->reseed(739806647); // steps to 2147483646, the largest state
    float value = stream->nextFloat();
    EXPECT_EQ(stream->state(), 2147483646u);
    // As a float, 2147483646 rounds up to 2^31, so a plain division by the modulus would give
    // exactly 1.
    EXPECT_LT(value, 1.0f);
    EXPECT_GT(value, 0.99f);
}

TEST(RandomStream, NewStreamsAreSeededFromTheTickCount)
{
    compat::useVirtualTime(4242);
    RandomStream* a = RandomStream::get("a");
    RandomStream* b = RandomStream::get("b");
    EXPECT_EQ(a->seed(), b->seed()) << "created within one millisecond";
    EXPECT_EQ(a->state(), a->seed());
    EXPECT_LE(a->seed(), 32767u);

    // A tick count whose first rand() is 0 gives the seed 1.
    std::uint32_t inverse = 214013u; // inverse of 214013 modulo 2^32 by Newton's iteration
    // An odd number is its own inverse modulo 8, so the start is right in 3 bits. Each round
    // doubles that: 6, 12, 24, 48, and five rounds more than cover 32 bits.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    // This tick count times 214013 plus 2531011 is 0 modulo 2^32, which makes the first rand() 0.
    // A stream seeded with 0 would stay at 0.
    compat::useVirtualTime((0u - 2531011u) * inverse);
    EXPECT_EQ(RandomStream::get("zero")->seed(), 1u);
}

TEST(RandomStream, TickStirsTheDefaultStreamByTheLowBitsOfTheTickCount)
{
    test::HeadlessApp app;
    app.boot();
    RandomStream* stream = RandomStream::get("");
    for (DWORD ms : {1u, 2u, 3u, 4u}) {
        stream->reseed(1);
        app.frame(ms);
        RandomStream reference;
        reference.reseed(1);
        for (DWORD i = 0; i < (GetTickCount() & 3); ++i)
            reference.step();
        EXPECT_EQ(stream->state(), reference.state()) << "tick count " << GetTickCount();
    }
}

TEST(RandomStream, ShutdownDeletesEveryStream)
{
    {
        // The app lives in its own block, so it has shut down before the check below.
        test::HeadlessApp app;
        app.boot();
        RandomStream::get("kept")->reseed(77777);
    }
    // 77777 is above 32767, the largest seed a new stream gets, so it could come from the old
    // stream alone.
    EXPECT_NE(RandomStream::get("kept")->seed(), 77777u);
}

} // namespace
} // namespace kesto
