// An animated background's document ("kesto_win\backgrounds\fuzz.kbg") as
// the input's text, over the frame files of the demo's sky: a background
// sprite loads it, plays it and draws it on the software device.

#include "fuzz/scene_fuzz_support.h"

#include "scene/sprites/sprite_drawing.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace kesto;
    fuzz::enterScratchFolder(argc, argv);
    for (int file = 0; file < 3; ++file) {
        std::string number = std::to_string(file);
        fuzz::writeFile("kesto_win/backgrounds/fuzz" + number + ".kct",
                        fuzz::demoPicture("kesto_win/backgrounds/sky" + number + ".kct"));
    }
    return fuzz::startSmallDevice() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (!fuzz::writeInputDocument("kesto_win/backgrounds/fuzz.kbg", data, size))
        return -1;
    fuzz::playBackground("fuzz");
    fuzz::presentFrame();
    resetRenderStateCache();
    return 0;
}
