// The steering modifiers over 20,000 kind-1 particles (force, speed and
// attract, each as the emitter's modifier pass calls it), and the block
// modifier finding contacts for 5,000 physics particles raining onto a
// 64-segment outline. "allocs/update" counts the heap allocations of the
// updates after the first.

#include "bench/heap_allocations.h"
#include "core/xml_element.h"
#include "particles/block_modifier.h"
#include "particles/steering_modifiers.h"
#include "scene/sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace kesto {
namespace {

constexpr int kSteeredParticles = 20000;
constexpr int kBlockedParticles = 5000;
constexpr int kOutlineSegments = 64;

class SteeringBenchSprite : public Sprite {
public:
    SteeringBenchSprite() : Sprite(nullptr, nullptr, nullptr) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return nullptr; }
    int getDrawData(SpriteDrawData&, float[2]) override { return 1; }
    void updateBounds() override {}
};

// Live particles moving every way around (400, 300), most inside a circle
// of 300.
std::vector<EmitterParticle1> movingParticles()
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> spread(-300.0f, 300.0f);
    std::vector<EmitterParticle1> records(kSteeredParticles);
    for (EmitterParticle1& record : records) {
        record.age = 1;
        record.position = {400.0f + spread(random), 300.0f + spread(random)};
        record.velocity = {spread(random) * 0.3f, spread(random) * 0.3f};
    }
    return records;
}

// The steering modifier of the element over the particles, whose velocities
// are put back before each update so that every update does the same work.
template <class Modifier>
void runSteering(benchmark::State& state, const XmlElement& element)
{
    SteeringBenchSprite owner;
    owner.location = {400.0f, 300.0f};
    owner.drawnTransform = {400.0f, 300.0f, 0.0f, -1.0f, 1.0f};
    Modifier modifier(nullptr, &owner, "", element);
    modifier.refreshControl();
    std::vector<EmitterParticle1> records = movingParticles();
    const std::vector<EmitterParticle1> start = records;
    modifier.updateParticlesKind1(records, 0.016f, 0.9992f);
    long before = bench::heapAllocationCount();
    long updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        records = start;
        state.ResumeTiming();
        modifier.updateParticlesKind1(records, 0.016f, 0.9992f);
        benchmark::DoNotOptimize(records.data());
        ++updates;
    }
    state.counters["allocs/update"] =
        static_cast<double>(bench::heapAllocationCount() - before) / static_cast<double>(updates);
}

void BM_ForceUpdate(benchmark::State& state)
{
    XmlAttribute acceleration{"acceleration", "100", nullptr};
    XmlElement element;
    element.name = "force";
    element.firstAttribute = &acceleration;
    runSteering<particleModifiers::Force>(state, element);
}
BENCHMARK(BM_ForceUpdate);

void BM_SpeedUpdate(benchmark::State& state)
{
    XmlAttribute radius{"radius", "300", nullptr};
    XmlAttribute speed{"speed", "50", &radius};
    XmlElement element;
    element.name = "speed";
    element.firstAttribute = &speed;
    runSteering<particleModifiers::Speed>(state, element);
}
BENCHMARK(BM_SpeedUpdate);

void BM_AttractUpdate(benchmark::State& state)
{
    XmlAttribute radius{"radius", "300", nullptr};
    XmlAttribute intensity{"intensity", "2", &radius};
    XmlElement element;
    element.name = "attract";
    element.firstAttribute = &intensity;
    runSteering<particleModifiers::Attract>(state, element);
}
BENCHMARK(BM_AttractUpdate);

// A zigzag floor of 64 segments drawn left to right across 640 pixels,
// and physics particles falling onto it from above in one step each.
void BM_BlockUpdate(benchmark::State& state)
{
    SteeringBenchSprite owner;
    owner.location = {80.0f, 400.0f};
    owner.bounds = {0, 640, -20, 20};
    for (int point = 0; point <= kOutlineSegments; ++point)
        owner.points.push_back(IntPoint{point * 10, point % 2 == 0 ? 0 : 12});
    XmlElement element;
    element.name = "block";
    particleModifiers::Block block(nullptr, &owner, "", element);
    std::mt19937 random(23);
    std::uniform_real_distribution<float> across(60.0f, 740.0f);
    std::uniform_real_distribution<float> height(300.0f, 440.0f);
    std::vector<EmitterParticle3> records(kBlockedParticles);
    for (EmitterParticle3& record : records) {
        record.age = 1;
        record.radius = 3.0f;
        record.previousPosition = {across(random), height(random)};
        record.position = {record.previousPosition.x + 1.0f, record.previousPosition.y + 6.0f};
        record.collisionFraction = 2.0f;
    }
    block.updatePhysicsParticles(records, 0.016f, 0.9992f);
    long before = bench::heapAllocationCount();
    long updates = 0;
    int contacts = 0;
    for (auto _ : state) {
        for (EmitterParticle3& record : records)
            record.collisionFraction = 2.0f;
        block.updatePhysicsParticles(records, 0.016f, 0.9992f);
        benchmark::DoNotOptimize(records.data());
        ++updates;
    }
    for (const EmitterParticle3& record : records)
        contacts += record.collisionFraction < 1.0f ? 1 : 0;
    state.counters["allocs/update"] =
        static_cast<double>(bench::heapAllocationCount() - before) / static_cast<double>(updates);
    state.counters["contacts"] = contacts;
}
BENCHMARK(BM_BlockUpdate);

} // namespace
} // namespace kesto
