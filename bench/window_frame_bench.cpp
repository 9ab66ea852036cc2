// An idle frame shown in a window: a full-window background drawn on the
// software device and presented, through the null host (headless) and
// through the SDL host (SDL's dummy video driver, or the X server of
// DISPLAY where one is set). The SDL host paces frames to the display, so
// the figures are the whole process's processor time per frame, helper
// threads of the display libraries included, not the time waited.

#include "bench/background_quad.h"
#include "bench/bench_window.h"
#include "platform/compat/host.h"
#include "platform/compat/host_null.h"
#include "platform/compat/host_sdl.h"
#include "platform/compat/testing.h"
#include "platform/render/renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace kesto {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

enum class HostChoice { Null, Sdl };

class WindowFrame {
public:
    explicit WindowFrame(HostChoice choice)
    {
        if (choice == HostChoice::Sdl) {
            // Without a display the dummy driver keeps SDL's own copies and
            // conversions in the measure.
            if (!std::getenv("DISPLAY"))
                setenv("SDL_VIDEODRIVER", "dummy", 0);
            compat::installHost(compat::makeSdlHost());
        }
        window_.emplace(nullptr, kWidth, kHeight);
        ready_ = window_->ready();
        if (!ready_)
            return;
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::size_t i = 0; i < background.size(); ++i)
            background[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        background_ = renderer()->createTextureFromPixels(background.data(), kWidth, kHeight);
        ready_ = background_ != 0;
    }

    ~WindowFrame()
    {
        window_.reset();
        compat::installHost(compat::makeNullHost());
    }

    bool ready() const { return ready_; }

    void drawFrame()
    {
        Renderer* device = renderer();
        device->beginFrame();
        bench::drawBackgroundQuad(background_, kWidth, kHeight);
        device->endFrame();
    }

private:
    // Made once the host is chosen, and gone before the null host returns.
    std::optional<bench::BenchWindow> window_;
    bool ready_ = false;
    TextureHandle background_ = 0;
};

void BM_IdleWindowFrame(benchmark::State& state)
{
    WindowFrame frame(static_cast<HostChoice>(state.range(0)));
    if (!frame.ready()) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        frame.drawFrame();
    state.SetLabel(state.range(0) == 0 ? "headless" : "SDL window");
}
BENCHMARK(BM_IdleWindowFrame)
    ->Arg(static_cast<int>(HostChoice::Null))
    ->Arg(static_cast<int>(HostChoice::Sdl))
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kesto
