// A background's frame file (".kct": a compressed blob of a DDS picture
// holding two frames) as the input's bytes; an input that is a DDS file
// itself is compressed first, as the data tools store it, so that the
// picture inside is fuzzed as well as the blob. The demo's sky document with
// every one of its frame files replaced: one is decoded on a worker while
// another shows, the frame source's at once.

#include "fuzz/scene_fuzz_support.h"

#include "core/blob.h"
#include "scene/sprites/sprite_drawing.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The demo's frame files are 1024 x 1024 DXT1 pictures (512 KB inflated).
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace kesto;
    fuzz::enterScratchFolder(argc, argv);
    fuzz::writeFile("kesto_win/backgrounds/fuzz.kbg",
                    fuzz::storedDocument(fuzz::demoDocument("kesto_win/backgrounds/sky.kbg")));
    return fuzz::startSmallDevice() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > kMaxFileBytes)
        return -1;
    std::string file(reinterpret_cast<const char*>(data), size);
    if (file.starts_with("DDS ")) {
        std::string blob;
        compressBlob(file.data(), file.size(), blob);
        file = blob;
    }
    for (int number = 0; number < 3; ++number)
        fuzz::writeFile("kesto_win/backgrounds/fuzz" + std::to_string(number) + ".kct", file);
    fuzz::playBackground("fuzz");
    fuzz::presentFrame();
    resetRenderStateCache();
    return 0;
}
