// The drawing helpers' own work: building a glow (coverage and spread) for a
// 128 x 128 picture with a radius of 8, and allocating bitmaps in the
// temporary texture pages as they fill and evict.

#include "platform/render/image.h"
#include "platform/render/temp_textures.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {
namespace {

constexpr int kSide = 128;

// A picture kind that draws one image whole.
class PictureSprite : public Sprite {
public:
    explicit PictureSprite(SharedPtr<Image> image) : Sprite(nullptr, nullptr, nullptr), image_(std::move(image)) {}
    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return 0; }
    Sprite* clone(Clock*) const override { return nullptr; }
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.image = image_;
        data.sourceRect = {0, kSide - 1, 0, kSide - 1};
        return 2;
    }
    void updateBounds() override {}

private:
    SharedPtr<Image> image_;
};

void BM_BuildGlow(benchmark::State& state)
{
    // The picture's own mask: a disc in the middle.
    std::vector<std::uint8_t> mask(kSide * kSide / 8);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if ((x - kSide / 2) * (x - kSide / 2) + (y - kSide / 2) * (y - kSide / 2) < kSide * kSide / 5)
                mask[static_cast<std::size_t>((y * kSide + x) / 8)] |= static_cast<std::uint8_t>(1u << (x % 8));
    SharedPtr<Image> image(new Image(std::string()));
    image->width = kSide;
    image->height = kSide;
    image->mask = mask.data();
    image->maskSize = static_cast<std::uint32_t>(mask.size());
    ContainerView view{800, 600, 400, 300, 0, -1};
    App::setCurrentView(view, 800, 600);

    PictureSprite sprite(image);
    sprite.glowColor = 0xFFFFFF00;
    SpriteDrawData data;
    float anchor[2] = {0, 0};
    sprite.buildDrawData(data, anchor);
    bool wide = false;
    for (auto _ : state) {
        // Radius 8 either way; the change of size makes every draw a rebuild.
        wide = !wide;
        sprite.glowSize = wide ? 0.0100f : 0.0112f;
        drawGlow(data, &sprite);
    }
    image->mask = nullptr;
}
BENCHMARK(BM_BuildGlow);

void BM_AllocateTempTextures(benchmark::State& state)
{
    clearTempTextureTable();
    SpriteDrawData data;
    IntRect guard;
    for (auto _ : state)
        benchmark::DoNotOptimize(allocateTempTexture(64, 32, 0, data, guard));
}
BENCHMARK(BM_AllocateTempTextures);

} // namespace
} // namespace kesto
