// What the resource compiler would link into the program: the two strings,
// the window icon and the version record (filled from the build settings).

#include "app/program_resources.h"

#include "app/build_version.h"
#include "platform/compat/resources.h"

#include <cstdlib>

namespace {

constexpr int kIconSize = 32;

// A round badge: an orange disc with a dark ring on a transparent ground.
std::vector<std::uint32_t> iconPixels()
{
    std::vector<std::uint32_t> pixels(kIconSize * kIconSize, 0);
    const int centre = kIconSize / 2;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            int dx = 2 * (x - centre) + 1;
            int dy = 2 * (y - centre) + 1;
            int distance = dx * dx + dy * dy;
            if (distance < 24 * 24)
                pixels[static_cast<std::size_t>(y * kIconSize + x)] = 0xFFF08020u;
            else if (distance < 30 * 30)
                pixels[static_cast<std::size_t>(y * kIconSize + x)] = 0xFF402010u;
        }
    }
    return pixels;
}

} // namespace

namespace kesto {

void installProgramResources()
{
    static const compat::ProgramResources resources{
        {
            {3000, u" - Click to return to fullscreen"},
            {3001, u"There was an error initializing DirectX"},
        },
        {{999, kIconSize, kIconSize, iconPixels()}},
        {
            {KESTO_VERSION_MAJOR, KESTO_VERSION_MINOR, KESTO_VERSION_PATCH, KESTO_VERSION_BUILD},
            {KESTO_VERSION_MAJOR, KESTO_VERSION_MINOR, KESTO_VERSION_PATCH, KESTO_VERSION_BUILD},
            0x0409,
            0x04B0,
            KESTO_PRODUCT_NAME,
        },
    };
    compat::setProgramResources(resources);
}

} // namespace kesto
