// The demo's title screen with its sprite points
// ("kesto_win\title\title.ked") replaced by the input's text: the engine
// runs headless through its start, its screens and a few inputs of the
// player, then ends.

#include "fuzz/scene_fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::prepareDemo(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return kesto::fuzz::playDemoWithDocument("kesto_win/title/title.ked", data, size);
}
