// A flipbook's page document ("kesto_win\title\fuzz.kfp") as the input's
// text, in the folder of the demo's title pictures, so that its pages can cut
// real pictures with hit masks. Two sprites show it: one hit by its pixels
// with gaps closed, one by its outline grown. Each loads it, plays a few
// ticks, is drawn on the software device, hit tested and asked for its
// attach points.

#include "fuzz/scene_fuzz_support.h"

#include "core/clock.h"
#include "scene/sprites/flipbook.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_drawing.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

constexpr int kLoadPolls = 50;
constexpr int kTicks = 6;
constexpr int kMaskFilterCloseGaps = 2;
constexpr int kMaskFilterGrow = 3;

void play(const kesto::SharedPtr<kesto::Flipbook>& flipbook, int clickMode, int maskFilter)
{
    using namespace kesto;
    FlipbookSprite sprite(Clock::get(""));
    sprite.setFlipbook(flipbook, clickMode, maskFilter);
    for (int poll = 0; poll < kLoadPolls && sprite.isLoading(); ++poll) {
    }
    sprite.setMode(false, easeLinear, kPlayModeLoopPingpong);
    for (int tick = 0; tick < kTicks; ++tick) {
        fuzz::advanceTime(70);
        sprite.update();
        sprite.draw();
        for (float x : {-20.0f, 0.0f, 5.0f, 31.0f}) {
            const float world[2] = {x, x / 2};
            sprite.hitTestWorld(world, clickMode);
        }
        float x = 0.0f;
        float y = 0.0f;
        for (int point = -1; point < 3; ++point)
            sprite.getFramePoint(point, x, y);
    }
    std::map<std::string, std::uint32_t, std::less<>> names;
    flipbook->fillPageNames(names);
    flipbook->findAttachPoint("hand");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::prepareDemo(argc, argv);
    return kesto::fuzz::startSmallDevice() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (!fuzz::writeInputDocument("kesto_win/title/fuzz.kfp", data, size))
        return -1;
    {
        SharedPtr<Flipbook> flipbook = getFlipbook("title", "fuzz");
        play(flipbook, kClickPixel, kMaskFilterCloseGaps);
        play(flipbook, kClickOnion, kMaskFilterGrow);
    }
    fuzz::presentFrame();
    // The draw state lets go of the last picture drawn, so that every
    // picture of this input goes with its flipbook.
    resetRenderStateCache();
    return 0;
}
