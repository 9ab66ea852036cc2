// Particle modifiers over 10,000 particles: a container with 5,000 of them
// inside its circle, updated as the emitter's modifier pass calls it
// ("allocs/update" counts the heap allocations of the updates after the
// first, which sizes its sets, with the delivery of the attribute update
// each one posts); and a water pool hit-testing every particle
// against its owner's 256 x 256 mask, the swallowed ones revived before each
// update.

#include "bench/heap_allocations.h"
#include "core/deferred_call_queue.h"
#include "core/xml_element.h"
#include "particles/entry_counting_modifiers.h"
#include "particles/water_pool_modifier.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kesto {
namespace {

constexpr int kModifierParticles = 10000;
constexpr int kPoolSide = 256;

class ModifierBenchSprite : public Sprite {
public:
    ModifierBenchSprite() : Sprite(nullptr, nullptr, nullptr) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return nullptr; }
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.upX *= kPoolSide;
        data.upY *= kPoolSide;
        return 1;
    }
    void updateBounds() override {}
};

// Particles spread over a square around (400, 300); the first half within
// `inner` of the middle, the rest beyond `outer`.
std::vector<EmitterParticle0> spreadParticles(float inner, float outer)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> near(-inner, inner);
    std::uniform_real_distribution<float> far(outer, outer * 2.0f);
    std::vector<EmitterParticle0> records(kModifierParticles);
    for (int index = 0; index < kModifierParticles; ++index) {
        EmitterParticle0& record = records[static_cast<std::size_t>(index)];
        record.age = 1;
        bool inside = index < kModifierParticles / 2;
        float x = inside ? near(random) * 0.7f : far(random);
        float y = inside ? near(random) * 0.7f : -far(random);
        record.position = {400.0f + x, 300.0f + y};
    }
    return records;
}

void BM_ContainerUpdate(benchmark::State& state)
{
    ModifierBenchSprite owner;
    owner.drawnTransform = {400.0f, 300.0f, 0.0f, -1.0f, 1.0f};
    XmlAttribute radius{"radius", "60", nullptr};
    XmlAttribute attribute{"attribute", "caught", &radius};
    XmlElement element;
    element.name = "container";
    element.firstAttribute = &attribute;
    particleModifiers::Container container(nullptr, &owner, "", element);
    container.refreshControl();
    std::vector<EmitterParticle0> records = spreadParticles(60.0f, 80.0f);
    container.updateParticlesKind0(records, 0.016f, 1.0f);
    DeferredCallQueue::instance().run();
    long before = bench::heapAllocationCount();
    long updates = 0;
    for (auto _ : state) {
        container.updateParticlesKind0(records, 0.016f, 1.0f);
        // The tick delivers the attribute update the container posts.
        DeferredCallQueue::instance().run();
        ++updates;
    }
    state.counters["allocs/update"] =
        static_cast<double>(bench::heapAllocationCount() - before) / static_cast<double>(updates);
    state.counters["inside"] = static_cast<double>(container.insideSets.current.size());
}
BENCHMARK(BM_ContainerUpdate);

void BM_WaterPoolMaskUpdate(benchmark::State& state)
{
    ModifierBenchSprite owner;
    IntRect rect{-kPoolSide / 2, kPoolSide / 2 - 1, -kPoolSide / 2, kPoolSide / 2 - 1};
    allocateMasks(rect, rect, &owner, 1);
    std::vector<std::uint8_t>& mask = owner.hitMasks[0];
    // Every other row of cells set.
    for (std::size_t at = 0; at < mask.size(); ++at)
        mask[at] = (at / 8) % 2 == 0 ? 0xFF : 0x00;
    owner.clickMode = 7;
    owner.drawnTransform = {400.0f, 300.0f, 0.0f, -1.0f, 1.0f};
    XmlElement element;
    element.name = "water_pool";
    particleModifiers::WaterPool pool(nullptr, &owner, "", element);
    std::vector<EmitterParticle0> records = spreadParticles(128.0f, 140.0f);
    for (auto _ : state) {
        for (EmitterParticle0& record : records)
            record.age = 1;
        pool.updateParticlesKind0(records, 0.016f, 1.0f);
        benchmark::DoNotOptimize(pool.level);
    }
}
BENCHMARK(BM_WaterPoolMaskUpdate);

} // namespace
} // namespace kesto
