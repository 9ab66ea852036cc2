// The reference scene through the real renderer and back end on the software
// device: a 1024 x 768 back buffer, a full-screen opaque background and 100
// alpha-blended 128 x 128 DXT5 sprites, a fifth of them scaled or rotated.
// Everything runs on the calling thread, so the figures are one core's; the
// label names the vector width the rasterizer's loops ran at.

#include "app/app.h"
#include "app/renderer_factory.h"
#include "app/window.h"
#include "bench/background_quad.h"
#include "platform/compat/swr/row_ops.h"
#include "platform/compat/testing.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_draw_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kesto {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 100;
constexpr int kSpriteSide = 128;

std::string dxt5Picture(int side)
{
    std::string file(128, '\0');
    auto put32 = [&file](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put32(4, 124);
    put32(12, static_cast<std::uint32_t>(side));
    put32(16, static_cast<std::uint32_t>(side));
    file.replace(84, 4, "DXT5");
    // A sprite as drawn pictures are: an opaque disc with a soft edge, clear
    // corners, in varied colours.
    float middle = static_cast<float>(side / 4 - 1) / 2;
    for (int by = 0; by < side / 4; ++by) {
        for (int bx = 0; bx < side / 4; ++bx) {
            float radius = std::hypot(static_cast<float>(bx) - middle, static_cast<float>(by) - middle);
            float opacity = std::clamp((16.0f - radius) / 4.0f, 0.0f, 1.0f);
            auto alpha = static_cast<char>(static_cast<int>(opacity * 255.0f));
            std::string block = {alpha, 0, 0, 0, 0, 0, 0, 0};
            block += {static_cast<char>(bx * 8), static_cast<char>(0xF8), static_cast<char>(by * 8), 0x07,
                      0x1B, 0x6C, static_cast<char>(0xB1), static_cast<char>(0xE4)};
            file += block;
        }
    }
    return file;
}

class Scene {
public:
    Scene()
    {
        compat::useVirtualTime(1000);
        // A desktop with room for the whole window, so the client area (and
        // the back buffer) is exactly 1024 x 768.
        compat::options().monitors = {{0, 0, 1920, 1200}};
        compat::options().workArea = {0, 0, 1920, 1160};
        windowSettings().clientWidth = kWidth;
        windowSettings().clientHeight = kHeight;
        registerWindowClass(GetModuleHandleW(nullptr));
        setMainWindow(Window::create());
        ready_ = mainWindow()->hwnd && createRenderer(mainWindow()->hwnd);
        if (!ready_)
            return;
        ShowWindow(mainWindow()->hwnd, SW_SHOWDEFAULT);
        App::layoutView();
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::size_t i = 0; i < background.size(); ++i)
            background[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        background_ = renderer()->createTextureFromPixels(background.data(), kWidth, kHeight);
        std::string sprite = dxt5Picture(kSpriteSide);
        unsigned w = 0;
        unsigned h = 0;
        sprite_ = renderer()->createTextureFromDds(reinterpret_cast<const std::uint8_t*>(sprite.data()),
                                                   static_cast<std::uint32_t>(sprite.size()), w, h);
        int clientWidth = 0;
        int clientHeight = 0;
        getWindowClientSize(clientWidth, clientHeight);
        ready_ = background_ != 0 && sprite_ != 0 && clientWidth == kWidth && clientHeight == kHeight;
    }

    ~Scene()
    {
        releaseRenderer();
        delete mainWindow();
        setMainWindow(nullptr);
    }

    bool ready() const { return ready_; }

    void drawFrame(int backgroundBlendMode)
    {
        Renderer* device = renderer();
        device->beginFrame();
        bench::drawBackgroundQuad(background_, kWidth, kHeight, backgroundBlendMode);

        device->setBlendMode(1);
        device->bindTexture(sprite_);
        SpriteDrawData data;
        data.sourceRect = {0, kSpriteSide - 1, 0, kSpriteSide - 1};
        for (int i = 0; i < kSprites; ++i) {
            data.x = static_cast<float>(64 + (i * 97) % (kWidth - 128));
            data.y = static_cast<float>(64 + (i * 61) % (kHeight - 128));
            float scale = 1.0f;
            float angle = 0.0f;
            if (i % 5 == 0) {
                scale = 0.75f + 0.1f * static_cast<float>(i % 7);
                angle = 0.3f * static_cast<float>(i % 11);
            }
            data.upX = std::sin(angle) * scale;
            data.upY = -std::cos(angle) * scale;
            renderSpriteQuad(data, 0xFFFFFFFF);
        }
        device->endFrame();
    }

private:
    bool ready_ = false;
    TextureHandle background_ = 0;
    TextureHandle sprite_ = 0;
};

// The argument is the background's blend mode: 3 (none) as a cover is
// drawn, 1 (alpha) as a background sprite not marked as a cover is.
void BM_ReferenceScene(benchmark::State& state)
{
    Scene scene;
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
BENCHMARK(BM_ReferenceScene)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kesto
