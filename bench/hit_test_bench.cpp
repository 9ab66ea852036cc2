// Picking a sprite through its drawn transform and hit mask, and building
// grown masks: a 256 x 256 sprite, rotated, in the one-mask-per-frame mode.

#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kesto {
namespace {

constexpr int kSide = 256;

// A sprite kind that only has a size: enough to be drawn, transformed and hit.
class BoxSprite : public Sprite {
public:
    BoxSprite() : Sprite(nullptr, nullptr, nullptr) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return nullptr; }
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.upX *= kSide;
        data.upY *= kSide;
        return 1;
    }
    void updateBounds() override {}
};

// A disc in the middle of the mask.
void fillDisc(BoxSprite& sprite)
{
    IntRect rect{-kSide / 2, kSide / 2 - 1, -kSide / 2, kSide / 2 - 1};
    allocateMasks(rect, rect, &sprite, 1);
    std::vector<std::uint8_t>& mask = sprite.hitMasks[0];
    int columns = maskColumns(&sprite);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            int dx = x - kSide / 2;
            int dy = y - kSide / 2;
            if (dx * dx + dy * dy < kSide * kSide / 5) {
                int bit = y * columns + x;
                mask[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
            }
        }
    }
}

void BM_PickRotatedSprite(benchmark::State& state)
{
    BoxSprite sprite;
    sprite.clickMode = 7;
    fillDisc(sprite);
    sprite.location = {400.0f, 300.0f};
    sprite.angle = 0.5f;
    sprite.scale = 1.0f / kSide;
    sprite.draw();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(200.0f, 500.0f);
    std::vector<float> points(2048);
    for (float& value : points)
        value = coordinate(random);
    std::size_t at = 0;
    for (auto _ : state) {
        float world[2] = {points[at], points[at + 1]};
        at = (at + 2) % points.size();
        IntPoint grab;
        PickResult result;
        benchmark::DoNotOptimize(sprite.pick(grab, world, "", result, nullptr));
    }
}
BENCHMARK(BM_PickRotatedSprite);

void BM_GrowMask(benchmark::State& state)
{
    maskFilterSettings().expandCount = 5;
    for (auto _ : state) {
        BoxSprite sprite;
        sprite.filterClickMask = 3;
        fillDisc(sprite);
        filterMasks(&sprite);
        benchmark::DoNotOptimize(sprite.hitMasks[0].data());
    }
}
BENCHMARK(BM_GrowMask);

} // namespace
} // namespace kesto
