// The reference scene through the real renderer and back end on the software
// device: a 1024 x 768 back buffer, a full-screen opaque background and 100
// alpha-blended 128 x 128 DXT5 sprites, a fifth of them scaled or rotated,
// through each back end the factory reaches when only its library loads.
// Everything runs on the calling thread, so the figures are one core's; the
// label names the vector width the rasterizer's loops ran at.

#include "app/app.h"
#include "app/window.h"
#include "bench/bench_window.h"
#include "bench/reference_scene.h"
#include "platform/compat/swr/row_ops.h"
#include "platform/compat/testing.h"
#include "platform/render/renderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 100;
constexpr int kSpriteSide = 128;

class Scene {
public:
    // `libraries` as the compat layer's list names them.
    explicit Scene(const char* libraries) : window_(libraries, kWidth, kHeight)
    {
        ready_ = window_.ready();
        if (!ready_)
            return;
        scene_ = std::make_unique<bench::ReferenceScene>(kWidth, kHeight, kSprites, kSpriteSide);
        int clientWidth = 0;
        int clientHeight = 0;
        getWindowClientSize(clientWidth, clientHeight);
        ready_ = scene_->ready() && clientWidth == kWidth && clientHeight == kHeight;
    }

    bool ready() const { return ready_; }

    void drawFrame(int backgroundBlendMode)
    {
        Renderer* device = renderer();
        device->beginFrame();
        scene_->draw(backgroundBlendMode);
        device->endFrame();
    }

private:
    // Declared first, so that the scene's textures go before the renderer.
    bench::BenchWindow window_;
    bool ready_ = false;
    std::unique_ptr<bench::ReferenceScene> scene_;
};

// The argument is the background's blend mode: 3 (none) as a cover is
// drawn, 1 (alpha) as a background sprite not marked as a cover is.
void BM_ReferenceScene(benchmark::State& state, const char* libraries)
{
    Scene scene(libraries);
    if (!scene.ready()) {
        state.SkipWithError("no renderer");
        return;
    }
    auto backgroundBlendMode = static_cast<int>(state.range(0));
    for (auto _ : state)
        scene.drawFrame(backgroundBlendMode);
    double pixels = double{kWidth} * kHeight + double{kSprites} * kSpriteSide * kSpriteSide;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixels / 1e6,
                                                     benchmark::Counter::kIsRate);
    state.SetLabel(compat::swr::rowOpsFor(compat::swr::VectorWidth::Avx2) ? "AVX2" : "SSE2");
}
BENCHMARK_CAPTURE(BM_ReferenceScene, Direct3D10, "10")->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReferenceScene, Direct3D9Ex, "9ex")->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReferenceScene, Direct3D9, "9")->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReferenceScene, Direct3D8, "8")->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kesto
