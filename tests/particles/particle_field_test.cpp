// The particle field of a layer: reading its element, and its per-tick step
// on its own clock (decay, base force, smoothing between neighbours, noise).

#include "core/clock.h"
#include "core/random_stream.h"
#include "particles/particle_field.h"
#include "platform/compat/testing.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

namespace kesto {
namespace {

// Drives a particle field by a virtual clock and compares its nodes with values worked out by
// hand. A field is made from element text, pass() moves the global time, and only the field's own
// update() turns the time gone by into force, decay, smoothing and noise. Samples and pushes are
// scaled by the length of that last update, so a test has to pass time and update before either
// has an effect. Several tests write the nodes directly; these lie row by row, with one more node
// than cells in each direction.
class ParticleFieldTest : public ::testing::Test {
protected:
    // Virtual time makes the elapsed times exact. The global time is refreshed at once, so that a
    // field read afterwards starts from 1000 and not from an earlier value.
    ParticleFieldTest()
    {
        compat::useVirtualTime(1000);
        updateGlobalTime();
    }

    // The caller owns the field. The parsed element ends with this call, so the field cannot lean
    // on it later.
    static std::unique_ptr<ParticleField> read(const std::string& elementText)
    {
        test::ParsedDocument element(elementText);
        return std::unique_ptr<ParticleField>(ParticleField::read(element.get()));
    }

    // Moves the time only; the field does not notice until its update() runs.
    static void pass(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }
};

TEST_F(ParticleFieldTest, ReadingTheElement)
{
    auto bare = read("<particle_field/>");
    EXPECT_FALSE(bare->hasGrid()) << "no cells";
    EXPECT_FLOAT_EQ(bare->noiseLimitSquared, 1.0f);
    // Without "min_noise" the step is -1, which stands for no noise, and the noise grid stays
    // empty.
    EXPECT_FLOAT_EQ(bare->noiseStep, -1.0f);
    EXPECT_FLOAT_EQ(bare->decayRate, 0.0f);
    EXPECT_EQ(bare->clock, Clock::get(""));

    auto field = read("<particle_field width=\"4\" height=\"2\" force=\"2\" angle=\"90\" max_noise=\"3\""
                      " clock=\"wind\"/>");
    EXPECT_EQ(field->grid.size(), 15u) << "(4 + 1) x (2 + 1) nodes";
    EXPECT_TRUE(field->noiseGrid.empty()) << "no noise step";
    // Up is negative y, so the force starts as (0, -2) and a quarter turn clockwise makes it (2,
    // 0).
    EXPECT_NEAR(field->baseForce.x, 2.0f, 1e-5f) << "up, turned a quarter clockwise";
    EXPECT_NEAR(field->baseForce.y, 0.0f, 1e-5f);
    // The limit is kept squared, 3 x 3 = 9, so a length can be compared without a square root.
    EXPECT_FLOAT_EQ(field->noiseLimitSquared, 9.0f);
    EXPECT_EQ(field->clock, Clock::get("wind"));

    EXPECT_EQ(read("<particle_field width=\"2\" height=\"2\" min_noise=\"0.1\"/>")->noiseGrid.size(), 9u);
    // In 32 bits 4294967295 + 1 wraps to 0, so a size like this must be refused and not turned
    // into a small node count. Negative sizes and a missing height also leave the field without a
    // grid.
    EXPECT_FALSE(read("<particle_field width=\"4294967295\" height=\"3\"/>")->hasGrid()) << "too many nodes";
    EXPECT_FALSE(read("<particle_field width=\"-1\" height=\"-1\"/>")->hasGrid());
    EXPECT_FALSE(read("<particle_field width=\"5\"/>")->hasGrid());
}

TEST_F(ParticleFieldTest, TheBaseForceDecaysWithTheRate)
{
    // The rate is the share that is left after one second, raised to the seconds gone by. For 0.25
    // and half a second that is 0.5, so -5 becomes -2.5; a rate of 1 keeps everything and 0 keeps
    // nothing.
    struct Case {
        const char* decay;
        float after;
    };
    // Half a second of a force of 10 upward: -5, then the decay of half a second.
    for (const Case& c : {Case{"0", 0.0f}, Case{"1", -5.0f}, Case{"0.25", -2.5f}}) {
        auto field = read(std::string("<particle_field width=\"1\" height=\"1\" force=\"10\" decay_rate=\"") +
                          c.decay + "\"/>");
        pass(500);
        field->update();
        EXPECT_EQ(field->lastElapsed, 500u);
        for (const KestoPoint& node : field->grid) {
            EXPECT_NEAR(node.x, 0.0f, 1e-5f);
            EXPECT_NEAR(node.y, c.after, 1e-5f) << c.decay;
        }
    }
}

TEST_F(ParticleFieldTest, WeakerNeighboursMoveTowardStrongerOnes)
{
    auto field = read("<particle_field width=\"1\" height=\"1\" decay_rate=\"1\" smooth_rate=\"1\"/>");
    // Only the first node has a force. In half a second a weaker node closes half the gap to a
    // stronger neighbour: across, node 1 goes from 0 to 2; down, node 2 goes to 2 and node 3
    // halfway to node 1's new 2, which is 1. The stronger node loses nothing.
    field->grid[0] = KestoPoint{4.0f, 0.0f};
    pass(500);
    field->update();
    // Across first (row by row), then down (column by column), in place.
    EXPECT_FLOAT_EQ(field->grid[0].x, 4.0f);
    EXPECT_FLOAT_EQ(field->grid[1].x, 2.0f);
    EXPECT_FLOAT_EQ(field->grid[2].x, 2.0f);
    EXPECT_FLOAT_EQ(field->grid[3].x, 1.0f);
}

TEST_F(ParticleFieldTest, NoiseWandersWithinItsLimitAndDecaysWithTheGrid)
{
    auto frozen = read("<particle_field width=\"2\" height=\"1\" min_noise=\"0.5\"/>");
    auto wandering = read("<particle_field width=\"2\" height=\"1\" min_noise=\"0.8\" decay_rate=\"1\"/>");
    bool moved = false;
    for (int tick = 0; tick < 50; ++tick) {
        pass(16);
        frozen->update();
        wandering->update();
        for (const KestoPoint& node : frozen->noiseGrid)
            EXPECT_TRUE(node.x == 0.0f && node.y == 0.0f) << "a decay of 0 scales every noise step to 0";
        for (const KestoPoint& node : wandering->noiseGrid) {
            EXPECT_LE(node.x * node.x + node.y * node.y, 1.0f) << "within the limit of length 1";
            moved = moved || node.x != 0.0f;
        }
    }
    // A noise grid that stayed at zero would also keep within the limit, so some movement has to
    // be seen.
    EXPECT_TRUE(moved);
}

TEST_F(ParticleFieldTest, AnUpdateWithoutTimePassingChangesNothing)
{
    auto field = read("<particle_field width=\"1\" height=\"1\" force=\"10\" decay_rate=\"1\"/>");
    pass(100);
    field->update();
    float y = field->grid[0].y;
    // No time has passed, so the elapsed time is 0 and neither the base force nor the decay is
    // applied again.
    field->update();
    EXPECT_EQ(field->lastElapsed, 0u);
    EXPECT_FLOAT_EQ(field->grid[0].y, y);
    // The global time moves on by 100 ms, but the field reads its own clock, which stands still.
    field->clock->pause();
    pass(100);
    field->update();
    EXPECT_FLOAT_EQ(field->grid[0].y, y) << "the field's clock is paused";
}

TEST_F(ParticleFieldTest, SamplesBlendTheFourNodesOfTheCellOverTheLastUpdate)
{
    auto field = read("<particle_field width=\"2\" height=\"1\" decay_rate=\"1\"/>");
    // Nodes row by row: (0,0) (1,0) (2,0) / (0,1) (1,1) (2,1).
    for (std::size_t i = 0; i < field->grid.size(); ++i)
        field->grid[i] = KestoPoint{static_cast<float>(i), -static_cast<float>(i)};
    EXPECT_FLOAT_EQ(field->sample(KestoPoint{0.5f, 0.5f}).x, 0.0f) << "no update has passed time yet";

    pass(500);
    field->update();
    // Coordinates run from 0 to 1 over the whole field. (0.25, 0.5) is the middle of the first
    // cell, where nodes 0, 1, 3 and 4 average 2, and the half second makes that 1. Points outside
    // are held to the edge: 7 acts as 1 and gives node 2. A coordinate that is not a number acts
    // as 0, so the last case gives node 3.
    struct Case {
        KestoPoint at;
        float x;
    } cases[] = {
        {{0.25f, 0.5f}, 0.5f * (0.5f * 0 + 0.5f * 1 + 0.5f * 3 + 0.5f * 4) * 0.5f},
        {{0.75f, 0.0f}, 0.5f * (0.5f * 1 + 0.5f * 2)},
        {{0.0f, 0.0f}, 0.0f},
        {{-3.0f, -1.0f}, 0.0f},
        {{1.0f, 1.0f}, 0.5f * 5},
        {{7.0f, 0.0f}, 0.5f * 2},
        {{std::nanf(""), 1.0f}, 0.5f * 3},
    };
    for (const Case& c : cases) {
        KestoPoint sample = field->sample(c.at);
        EXPECT_FLOAT_EQ(sample.x, c.x) << c.at.x << ", " << c.at.y;
        EXPECT_FLOAT_EQ(sample.y, -c.x) << c.at.x << ", " << c.at.y;
    }
    // A field without a grid answers zero and reads no nodes.
    EXPECT_FLOAT_EQ(read("<particle_field width=\"3\"/>")->sample(KestoPoint{0.5f, 0.5f}).x, 0.0f);
}

TEST_F(ParticleFieldTest, SamplesAddTheNoiseGrid)
{
    auto field = read("<particle_field width=\"1\" height=\"1\" min_noise=\"0.5\" decay_rate=\"1\"/>");
    pass(100);
    field->update();
    // The nodes are set after the update, so decay and noise no longer change them. They are all
    // equal, so the blend does not matter and only the 0.1 s counts: 1 x 0.1 and 2 x 0.1.
    for (KestoPoint& node : field->grid)
        node = KestoPoint{1.0f, 0.0f};
    for (KestoPoint& node : field->noiseGrid)
        node = KestoPoint{0.0f, 2.0f};
    KestoPoint sample = field->sample(KestoPoint{0.3f, 0.6f});
    EXPECT_FLOAT_EQ(sample.x, 0.1f);
    EXPECT_FLOAT_EQ(sample.y, 0.2f);
}

TEST_F(ParticleFieldTest, PushesShareAForceOverTheCellScaledByTheLastUpdate)
{
    auto field = read("<particle_field width=\"2\" height=\"1\" decay_rate=\"1\"/>");
    // The point is the middle of the first cell, so its four nodes get equal shares. Before the
    // first update the elapsed time is 0 and the push adds nothing.
    field->push(KestoPoint{0.25f, 0.5f}, KestoPoint{8.0f, -4.0f});
    for (const KestoPoint& node : field->grid)
        EXPECT_TRUE(node.x == 0.0f && node.y == 0.0f) << "no update has passed time yet";

    pass(250);
    field->update();
    field->push(KestoPoint{0.25f, 0.5f}, KestoPoint{8.0f, -4.0f});
    // A quarter of a second of (8, -4) is (2, -1), a quarter to each node of
    // the first cell; the third column is not touched.
    for (std::size_t node : {0u, 1u, 3u, 4u}) {
        EXPECT_FLOAT_EQ(field->grid[node].x, 0.5f) << node;
        EXPECT_FLOAT_EQ(field->grid[node].y, -0.25f) << node;
    }
    EXPECT_FLOAT_EQ(field->grid[2].x, 0.0f);
    EXPECT_FLOAT_EQ(field->grid[5].x, 0.0f);
    // This update sees no time pass, so the next push is scaled by 0. The rate of 1 lets the
    // earlier 0.5 stand.
    field->update();
    field->push(KestoPoint{0.25f, 0.5f}, KestoPoint{8.0f, -4.0f});
    EXPECT_FLOAT_EQ(field->grid[0].x, 0.5f) << "an update without time passing stops pushes";
}

TEST_F(ParticleFieldTest, PushesDecayWithTheRate)
{
    struct Case {
        const char* decay;
        float after;
    };
    // A push of 1 at the single node of the corner, then one second.
    for (const Case& c : {Case{"0", 0.0f}, Case{"1", 1.0f}, Case{"0.5", 0.5f}}) {
        auto field = read(std::string("<particle_field width=\"1\" height=\"1\" decay_rate=\"") + c.decay + "\"/>");
        // The first second only gives the push its scale: a force of 1 for one second puts 1 on
        // the node. The second one lets that value decay, for example to 0.5 at a rate of 0.5.
        pass(1000);
        field->update();
        field->push(KestoPoint{0.0f, 0.0f}, KestoPoint{1.0f, 0.0f});
        EXPECT_FLOAT_EQ(field->grid[0].x, 1.0f);
        pass(1000);
        field->update();
        EXPECT_NEAR(field->grid[0].x, c.after, 1e-6f) << c.decay;
    }
}

TEST_F(ParticleFieldTest, ANoiseUpdateDrawsTwoValuesPerNode)
{
    auto field = read("<particle_field width=\"3\" height=\"2\" min_noise=\"0.5\" decay_rate=\"1\"/>");
    // The stream is reseeded right before the update and the same number of values is then drawn
    // by hand. Equal states show that the update drew exactly 24 values; a change in that number
    // would shift what later users of the stream receive.
    RandomStream* stream = RandomStream::get("");
    stream->reseed(77);
    pass(16);
    field->update();
    std::uint32_t after = stream->state();
    stream->reseed(77);
    for (int draw = 0; draw < 2 * 4 * 3; ++draw)
        stream->nextFloat();
    EXPECT_EQ(after, stream->state()) << "2 x (3 + 1) x (2 + 1) values";
    field->update();
    EXPECT_EQ(after, stream->state()) << "nothing without time passing";
}

} // namespace
} // namespace kesto
