// A cursor document ("kesto_win\cursors\fuzz.kcu") as the input's text,
// beside the demo's data (its pictures and flipbooks are there to name). A
// pointer inside the window takes it as its cursor, then as a temporary one;
// it loads, steps and is drawn on the software device for a few ticks.

#include "fuzz/scene_fuzz_support.h"

#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/sprites/sprite_drawing.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kLoadPolls = 50;
constexpr int kTicks = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::prepareDemo(argc, argv);
    return kesto::fuzz::startSmallDevice() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (!fuzz::writeInputDocument("kesto_win/cursors/fuzz.kcu", data, size))
        return -1;
    {
        PointerCursor pointer;
        pointer.inside = true;
        pointer.lastRaw = {32, 24};
        pointer.setDefaultCursor("fuzz");
        SharedPtr<Cursor> cursor = getCursor("fuzz");
        for (int poll = 0; cursor && poll < kLoadPolls && cursor->loadStep(); ++poll) {
        }
        for (int tick = 0; tick < kTicks; ++tick) {
            fuzz::advanceTime(70);
            if (tick == 2)
                pointer.setTempCursor("fuzz");
            advanceCursorLoads();
            pointer.update();
            updateCursors();
            pointer.draw();
        }
        pointer.releaseCursors();
    }
    fuzz::presentFrame();
    resetRenderStateCache();
    return 0;
}
