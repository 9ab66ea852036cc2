// 100 particle system instances of 500 live particles each (50,000): one
// frame is every instance's refresh and then its drawing, as the sprites'
// hooks run them. First into a
// renderer that only counts the quads it is asked for, so the figure is the
// particle code's own, then through the software renderer of the Direct3D 9
// back end with 8 x 8 particles. "allocs/frame" counts the heap allocations
// made inside the frames: a running system makes none.

#include "app/app.h"
#include "bench/bench_window.h"
#include "bench/heap_allocations.h"
#include "bench/quad_counter.h"
#include "core/clock.h"
#include "particles/particle_system_definition.h"
#include "particles/particle_system_instance.h"
#include "platform/compat/testing.h"
#include "platform/render/renderer.h"
#include "scene/containers/container_view.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> heapAllocations{0};

} // namespace

void* operator new(std::size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// The replacements pair malloc with free, which the compiler cannot see
// through the new-expressions it inlines them into.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop

long kesto::bench::heapAllocationCount()
{
    return heapAllocations.load();
}

namespace kesto {
namespace {

constexpr int kInstances = 100;
constexpr std::uint32_t kParticles = 500;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A sprite that only carries the instances and shows the particle picture:
// an untextured 8 x 8 box, or nothing of its own as a host.
class BenchSprite : public Sprite {
public:
    BenchSprite() : Sprite(nullptr, nullptr, nullptr) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return nullptr; }
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        if (!shown)
            return 0;
        data.sourceRect = {0, 7, 0, 7};
        data.renderMode = 3;
        return 2;
    }
    void updateBounds() override {}

    bool shown = true;
};

// The hosts spread over the frame, each with an instance whose pool is full
// and whose particles live for as long as the run: they drift, roll, scale
// and change colour every frame.
class ParticleScene {
public:
    ParticleScene() : definition_("bench")
    {
        definition_.max = kParticles;
        definition_.lifetime = 1000000000u;
        definition_.startSpeed = 40.0f;
        definition_.endSpeed = 10.0f;
        definition_.randomTolerance = 360.0f;
        definition_.attractorWeight = 5.0f;
        definition_.rollRate = 90.0f;
        definition_.endScale = 0.5f;
        definition_.endColor = 0xFF2080FFu;
        definition_.emitterWidth = 200.0f;
        definition_.emitterHeight = 150.0f;
        definition_.particleSprite = new BenchSprite();
        for (int i = 0; i < kInstances; ++i) {
            auto host = std::make_unique<BenchSprite>();
            host->location = {static_cast<float>(100 + (i % 10) * 80), static_cast<float>(100 + (i / 10) * 55)};
            host->shown = false;
            instances_.push_back(createParticleSystem("bench" + std::to_string(i), &definition_, host.get()));
            hosts_.push_back(std::move(host));
        }
        frame();
    }

    void frame()
    {
        compat::advanceVirtualTime(16);
        updateGlobalTime();
        // The instances' own hooks, called directly: the sprites' walk over
        // their records is the scene's cost, not the particles'.
        for (ParticleSys::ParticleSystemInstance* instance : instances_)
            instance->refresh();
        for (ParticleSys::ParticleSystemInstance* instance : instances_)
            instance->draw();
    }

private:
    ParticleSystemDefinition definition_;
    std::vector<std::unique_ptr<BenchSprite>> hosts_;
    std::vector<ParticleSys::ParticleSystemInstance*> instances_;
};

void runFrames(benchmark::State& state, ParticleScene& scene, const std::function<void()>& around)
{
    long before = heapAllocations.load();
    for (auto _ : state) {
        around();
        scene.frame();
    }
    long made = heapAllocations.load() - before;
    state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["particles"] = kInstances * kParticles;
}

void BM_ParticleSystemsRecorded(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    bench::QuadCounter device;
    resetRenderStateCache();
    ParticleScene scene;
    device.quads = 0;
    runFrames(state, scene, [] {});
    state.counters["quads/frame"] = static_cast<double>(device.quads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleSystemsRecorded)->Unit(benchmark::kMillisecond);

void BM_ParticleSystemsSoftware(benchmark::State& state)
{
    bench::BenchWindow window("9", kWidth, kHeight);
    if (!window.ready()) {
        state.SkipWithError("no renderer");
        return;
    }
    App::setCurrentView(centredView(kWidth, kHeight), kWidth, kHeight);
    {
        ParticleScene scene;
        Renderer* device = renderer();
        bool open = false;
        runFrames(state, scene, [&] {
            if (open)
                device->endFrame();
            open = device->beginFrame();
        });
        if (open)
            device->endFrame();
    }
}
BENCHMARK(BM_ParticleSystemsSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kesto
