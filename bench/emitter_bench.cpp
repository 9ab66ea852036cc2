// Emitter instances and the particle field. A frame of 50 rich instances of
// 1000 particles each: every instance's update and then its drawing, as its
// sprite's hooks run them, into a renderer that only counts quads
// ("allocs/frame" counts the heap allocations made inside the frames: a
// running instance makes none). The draw passes of 10 display-changing
// instances of 1000 particles over four display sprites each. A priming of
// 60 s in 16 ms frames (3750 updates) of a 1000-particle emitter, as one
// activation does it. One update of a 64 x 48 field with noise.

#include "bench/heap_allocations.h"
#include "bench/quad_counter.h"
#include "core/clock.h"
#include "core/random_stream.h"
#include "particles/emitter.h"
#include "particles/emitter_instance.h"
#include "particles/particle_field.h"
#include "platform/compat/testing.h"
#include "platform/render/renderer.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kesto {
namespace {

constexpr std::uint32_t kEmitterParticles = 1000;

// A host that draws nothing of its own, or an untextured 8 x 8 display box.
class EmitterBenchSprite : public Sprite {
public:
    EmitterBenchSprite() : Sprite(nullptr, nullptr, Clock::get("")) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return nullptr; }
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.sourceRect = {0, 7, 0, 7};
        data.renderMode = 3;
        return 2;
    }
    void updateBounds() override {}
};

// An emitter of 1000 long-lived particles from a circle, read from no file.
SharedPtr<Emitter> benchEmitter(EmitterKind kind)
{
    SharedPtr<Emitter> emitter(new Emitter("bench"));
    emitter->max = kEmitterParticles;
    emitter->kind = kind;
    emitter->drawOnTop = true;
    emitter->shape = EmitterShape::kCircle;
    emitter->shapeA = 40.0f;
    emitter->speed = 20.0f;
    emitter->speedRange = 30.0f;
    emitter->headingRange = kTwoPi;
    emitter->spin = 0.02f;
    emitter->spinRange = 0.05f;
    emitter->startScale = 1.0f;
    emitter->endScale = 0.5f;
    emitter->particleLifetime = 1000000000u;
    emitter->fadeIn = 100;
    emitter->startColorMin = 0xFF204080u;
    emitter->startColorRange = 0x00402020u;
    emitter->endColorMin = 0x80FF8000u;
    emitter->moveThreshold = 1.0f;
    return emitter;
}

void advanceFrame()
{
    compat::advanceVirtualTime(16);
    updateGlobalTime();
}

struct BenchInstance {
    std::unique_ptr<EmitterBenchSprite> host;
    AttachedObject* record = nullptr;
    SharedPtr<Emitter> emitter;
};

// Instances on hosts of their own, each pool full after two updates.
std::vector<BenchInstance> makeInstances(int count, EmitterKind kind, Sprite* display)
{
    std::vector<BenchInstance> instances(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        BenchInstance& entry = instances[static_cast<std::size_t>(i)];
        entry.host = std::make_unique<EmitterBenchSprite>();
        entry.host->location = {static_cast<float>(100 + (i % 10) * 80), static_cast<float>(100 + (i / 10) * 55)};
        entry.emitter = benchEmitter(kind);
        entry.record = createEmitterInstance(entry.emitter, 0, nullptr, entry.host.get(), "", "bench", true, display,
                                             0, "", true, 2.0f);
    }
    for (int update = 0; update < 2; ++update) {
        advanceFrame();
        for (BenchInstance& entry : instances)
            entry.emitter->update(entry.host.get(), entry.record);
    }
    return instances;
}

void BM_EmitterInstancesUpdatedAndDrawn(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    updateGlobalTime();
    advanceFrame();
    bench::QuadCounter device;
    resetRenderStateCache();
    EmitterBenchSprite display;
    std::vector<BenchInstance> instances = makeInstances(50, EmitterKind::kRich, &display);
    long before = bench::heapAllocationCount();
    for (auto _ : state) {
        advanceFrame();
        // The instances' own hooks, called directly: the sprites' walk over
        // their records is the scene's cost, not the emitters'.
        for (BenchInstance& entry : instances)
            entry.emitter->update(entry.host.get(), entry.record);
        for (BenchInstance& entry : instances)
            entry.emitter->draw(entry.host.get(), entry.record);
    }
    long made = bench::heapAllocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["quads/frame"] = static_cast<double>(device.quads) / static_cast<double>(state.iterations());
    for (BenchInstance& entry : instances)
        entry.host->detach(entry.record);
}
BENCHMARK(BM_EmitterInstancesUpdatedAndDrawn)->Unit(benchmark::kMillisecond);

void BM_EmitterDisplayPasses(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    updateGlobalTime();
    advanceFrame();
    bench::QuadCounter device;
    resetRenderStateCache();
    EmitterBenchSprite displays[4];
    std::vector<BenchInstance> instances = makeInstances(10, EmitterKind::kDisplays, &displays[0]);
    for (BenchInstance& entry : instances) {
        std::vector<EmitterParticle2>& records = emitterInstanceOf(entry.record)->particles2;
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i].display = &displays[i % 4];
    }
    long before = bench::heapAllocationCount();
    for (auto _ : state) {
        for (BenchInstance& entry : instances)
            entry.emitter->draw(entry.host.get(), entry.record);
    }
    long made = bench::heapAllocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["quads/frame"] = static_cast<double>(device.quads) / static_cast<double>(state.iterations());
    for (BenchInstance& entry : instances)
        entry.host->detach(entry.record);
}
BENCHMARK(BM_EmitterDisplayPasses)->Unit(benchmark::kMillisecond);

void BM_EmitterPrimedForAMinute(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    updateGlobalTime();
    advanceFrame();
    EmitterBenchSprite host;
    EmitterBenchSprite display;
    SharedPtr<Emitter> emitter = benchEmitter(EmitterKind::kRich);
    emitter->particleLifetime = 2000;
    emitter->emitTime = 4;
    for (auto _ : state) {
        AttachedObject* record =
            createEmitterInstance(emitter, 0, nullptr, &host, "", "bench", false, &display, 0, "", true, 0.0f);
        activateEmitterInstance(60000, 16, &host, record);
        host.detach(record);
    }
}
BENCHMARK(BM_EmitterPrimedForAMinute)->Unit(benchmark::kMillisecond);

void BM_ParticleFieldNoiseUpdate(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    updateGlobalTime();
    ParticleField field;
    field.width = 64;
    field.height = 48;
    field.grid.resize(65u * 49u);
    field.noiseGrid.resize(65u * 49u);
    field.noiseStep = 0.5f;
    field.noiseLimitSquared = 4.0f;
    field.decayRate = 0.8f;
    field.smoothRate = 0.5f;
    field.baseForce = KestoPoint{0.0f, -3.0f};
    field.clock = Clock::get("");
    field.lastTime = field.clock->now();
    for (auto _ : state) {
        advanceFrame();
        field.update();
    }
    benchmark::DoNotOptimize(field.grid.data());
}
BENCHMARK(BM_ParticleFieldNoiseUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kesto
