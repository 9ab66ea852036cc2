// A screen's worth of animated flipbook sprites stepped once per tick: the
// per-frame cost of page turning, in every moving mode.

#include "core/clock.h"
#include "platform/compat/testing.h"
#include "scene/sprites/flipbook.h"
#include "scene/sprites/flipbook_sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kesto {
namespace {

constexpr int kSprites = 500;
constexpr std::uint32_t kPages = 24;

void BM_UpdateAnimatedFlipbooks(benchmark::State& state)
{
    compat::useVirtualTime(1000);
    updateGlobalTime();
    // Its page document does not exist: the flipbook is loaded at once.
    SharedPtr<Flipbook> pages(new Flipbook("bench", "walk"));
    pages->pages.resize(kPages);
    const std::uint32_t modes[] = {kPlayModeLoop, kPlayModeLoopReverse, kPlayModeLoopPingpong};
    std::vector<std::unique_ptr<FlipbookSprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = std::make_unique<FlipbookSprite>(Clock::get(""));
        sprite->setFlipbook(pages, 7, 0);
        sprite->setMode(i % 4 == 0, easeLinear, modes[i % 3]);
        sprites.push_back(std::move(sprite));
    }
    for (auto _ : state) {
        compat::advanceVirtualTime(16);
        updateGlobalTime();
        for (auto& sprite : sprites)
            sprite->update();
    }
    benchmark::DoNotOptimize(sprites.front()->player.current);
}
BENCHMARK(BM_UpdateAnimatedFlipbooks);

} // namespace
} // namespace kesto
