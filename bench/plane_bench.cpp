// The plane game's own work. 100 planes in flight on an 800 x 600 field
// for 600 simulated seconds, one frame of 16 ms being the manager's step
// (sweep, labels) and every plane's flight step, in which each plane tests
// every other. Then 10,000 trail points
// drawn by the manager's trail hook, first into a renderer that only counts
// the quads it is asked for, then through the software renderer of the
// Direct3D 9 back end.

#include "app/app.h"
#include "bench/bench_window.h"
#include "bench/quad_counter.h"
#include "core/array_allocation.h"
#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/xml_document.h"
#include "platform/compat/testing.h"
#include "platform/render/renderer.h"
#include "scene/containers/container_view.h"
#include "scene/containers/current_view.h"
#include "scene/containers/layer.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "screen_items/airplane.h"
#include "screen_items/plane_events.h"
#include "screen_items/plane_manager.h"
#include "script/scene_events.h"
#include "state/plane_set.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>

namespace kesto {
namespace {

using screenItems::PlaneManager;

constexpr int kFlyingPlanes = 100;
constexpr int kTrailPoints = 10000;
constexpr unsigned kPlaneFrameMs = 16;
// Ten minutes of frames.
constexpr int kFlightFrames = 600 * 1000 / kPlaneFrameMs;

// A template of the plane game: an untextured 6 x 6 box that clones itself.
class PlaneBenchSprite : public Sprite {
public:
    PlaneBenchSprite() : Sprite(nullptr, nullptr, nullptr) {}
    PlaneBenchSprite(const PlaneBenchSprite& source, Clock* spriteClock) : Sprite(source, spriteClock) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock* spriteClock) const override { return new PlaneBenchSprite(*this, spriteClock); }
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.sourceRect = {0, 5, 0, 5};
        data.renderMode = 3;
        return 2;
    }
    void updateBounds() override {}
};

// A field of the templates, a runway and a manager of one plane model.
class PlaneField {
public:
    PlaneField()
    {
        layer_.width = 800;
        layer_.height = 600;
        for (const char* name : {"plane", "sel", "slash", "runway", "trail"}) {
            auto* sprite = new PlaneBenchSprite();
            sprite->name = name;
            sprite->clock = Clock::get("");
            sprite->location = {400.0f, 300.0f};
            layer_.addSprite(sprite, nullptr);
        }
        PlaneModel jet;
        jet.turn = 3.0f;
        jet.climb = jet.descend = 1.2f;
        jet.accel = jet.decel = 10.0f;
        jet.maxAlt = 30;
        jet.halfAlt = 15;
        jet.maxVel = 450.0f;
        jet.maxVelCap = 360.0f;
        jet.approachSpeed = 140.0f;
        resourceItems::PlaneSet::planes("bench").push_back(jet);
        planeCallSigns().push_back(u"KB100");
        const std::string text =
            "<plane_manager sprite=\"plane\" selected=\"sel\" slash=\"slash\" status=\"\" runway=\"runway\""
            " trail_sprite=\"trail\" plane_set=\"bench\" start_planes=\"0\" field_radius=\"10\"/>";
        auto* buffer = static_cast<char*>(allocateArray(text.size()));
        std::memcpy(buffer, text.data(), text.size());
        XmlElement* element =
            parseXmlDocument("bench", buffer, buffer, static_cast<std::uint32_t>(text.size()), false);
        void* slot = nullptr;
        PlaneManager::create(element, &layer_, nullptr, &slot);
        freeXmlDocument(element);
        manager = static_cast<PlaneManager*>(slot);
    }
    ~PlaneField()
    {
        fireEvent<EventDestroyingLayerArgListType>(&layer_);
        planeSets().clear();
        planeCallSigns().clear();
    }
    PlaneField(const PlaneField&) = delete;
    PlaneField& operator=(const PlaneField&) = delete;

    void spawn(int count)
    {
        for (int i = 0; i < count; ++i)
            fireEvent<EventSpawnPlaneArgListType>(nullptr, -1.0f);
    }
    void frame()
    {
        compat::advanceVirtualTime(kPlaneFrameMs);
        updateGlobalTime();
        DeferredCallQueue::instance().run();
        // The records' hooks, called directly: the sprites' walk over their
        // records is the scene's cost, not the game's.
        manager->update();
        for (std::size_t i = 0; i < manager->planes.size(); ++i)
            manager->planes[i]->fly();
    }

    PlaneManager* manager = nullptr;

private:
    Layer layer_{"field", false};
};

void BM_PlaneFlight(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    PlaneField field;
    field.spawn(kFlyingPlanes);
    long frames = 0;
    for (auto _ : state) {
        field.frame();
        ++frames;
    }
    state.counters["planes"] = static_cast<double>(field.manager->planes.size());
    state.counters["simulated s"] = static_cast<double>(frames) * kPlaneFrameMs * 0.001;
}
BENCHMARK(BM_PlaneFlight)->Unit(benchmark::kMillisecond)->Iterations(kFlightFrames);

void drawTrailFrames(benchmark::State& state, PlaneField& field, const std::function<void()>& around)
{
    field.manager->trailPoints.clear();
    for (int i = 0; i < kTrailPoints; ++i)
        field.manager->trailPoints.push_back(
            screenItems::TrailPoint{static_cast<float>(i % 800), static_cast<float>(i / 800 * 40 % 600), 0});
    for (auto _ : state) {
        around();
        field.manager->drawTrails();
    }
    state.counters["points"] = kTrailPoints;
}

void BM_PlaneTrailsRecorded(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    bench::QuadCounter device;
    resetRenderStateCache();
    PlaneField field;
    drawTrailFrames(state, field, [] {});
    state.counters["quads/frame"] = static_cast<double>(device.quads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlaneTrailsRecorded)->Unit(benchmark::kMillisecond);

void BM_PlaneTrailsSoftware(benchmark::State& state)
{
    bench::BenchWindow window("9", 800, 600);
    if (!window.ready()) {
        state.SkipWithError("no renderer");
        return;
    }
    App::setCurrentView(centredView(800, 600), 800, 600);
    {
        PlaneField field;
        Renderer* device = renderer();
        bool open = false;
        drawTrailFrames(state, field, [&] {
            if (open)
                device->endFrame();
            open = device->beginFrame();
        });
        if (open)
            device->endFrame();
    }
}
BENCHMARK(BM_PlaneTrailsSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kesto
