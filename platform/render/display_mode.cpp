/*
 * Picks the full-screen mode from an enumeration of display modes. The caller passes each mode to
 * scoreDisplayMode(), which keeps the best one seen per criterion, then calls chooseDisplayMode()
 * once to copy a winner into the window settings. The desktop refresh rate should be read
 * beforehand, since scoring compares against it.
 */
#include "platform/render/display_mode.h"

#include "platform/compat/win32.h"
#include "platform/render/display.h"
#include "platform/render/renderer_settings.h"
#include "platform/render/window_settings.h"

namespace kesto {
namespace {

// Adds 3 on either side instead of subtracting, so the unsigned values cannot wrap below zero. A
// 60 Hz desktop accepts 57 to 63.
bool nearDesktopRefresh(unsigned refresh)
{
    unsigned desktop = desktopRefreshRate();
    return refresh + 3 >= desktop && refresh <= desktop + 3;
}

unsigned long long areaOf(unsigned width, unsigned height)
{
    return static_cast<unsigned long long>(width) * height;
}

bool atLeast800x600(const DisplayModeCandidate& mode)
{
    return mode.width >= 800 && mode.height >= 600;
}

void choose(const DisplayModeCandidate& mode)
{
    WindowSettings& settings = windowSettings();
    settings.fullScreenModeWidth = static_cast<int>(mode.width);
    settings.fullScreenModeHeight = static_cast<int>(mode.height);
    settings.fullScreenModeNumerator = mode.numerator;
    settings.fullScreenModeDenominator = mode.denominator;
    settings.fullScreenModeRefresh = mode.refresh;
    // The period is the inverse of the rational rate in whole milliseconds: 60000/1001 gives 1001
    // * 1000 / 60000 = 16. The product is 64-bit so it cannot overflow, and a zero numerator gives
    // 0 instead of a division by zero.
    settings.fullScreenModeFramePeriod =
        mode.refresh == 0 || mode.numerator == 0
            ? 0
            : static_cast<unsigned>(static_cast<unsigned long long>(mode.denominator) * 1000 / mode.numerator);
}

} // namespace

void scoreDisplayMode(unsigned height, DisplayModeChoice& choice, unsigned refresh, unsigned width,
                      unsigned numerator, unsigned denominator)
{
    DisplayModeCandidate mode{width, height, numerator, denominator, refresh};
    unsigned preferred = rendererSettings().preferredFullScreenHeight;
    // A tenth either way: a preferred height of 1080 accepts 972 to 1188.
    unsigned tolerance = preferred / 10;
    if (nearDesktopRefresh(refresh) && height + tolerance >= preferred && height <= preferred + tolerance &&
        width > choice.preferredHeight.width)
        choice.preferredHeight = mode;
    if (nearDesktopRefresh(refresh) && width == static_cast<unsigned>(GetSystemMetrics(SM_CXSCREEN)) &&
        height == static_cast<unsigned>(GetSystemMetrics(SM_CYSCREEN)))
        choice.desktopSize = mode;
    // The strict comparison keeps the first of several modes with equal area.
    if (refresh >= 57 && refresh <= 63 &&
        areaOf(width, height) > areaOf(choice.largest57to63.width, choice.largest57to63.height))
        choice.largest57to63 = mode;
    if (refresh > choice.fastestRefresh.refresh)
        choice.fastestRefresh = mode;
    if (areaOf(width, height) > areaOf(choice.largestArea.width, choice.largestArea.height))
        choice.largestArea = mode;
}

void chooseDisplayMode(const DisplayModeChoice& choice)
{
    // A refresh of 0 marks an empty slot. The later candidates must reach 800x600, and the last
    // two also 50 Hz, so a largest mode of 3840x2160 at 30 Hz is passed over for the fastest one.
    if (choice.desktopSize.refresh != 0)
        choose(choice.desktopSize);
    else if (atLeast800x600(choice.largest57to63))
        choose(choice.largest57to63);
    else if (atLeast800x600(choice.largestArea) && choice.largestArea.refresh >= 50)
        choose(choice.largestArea);
    else if (atLeast800x600(choice.fastestRefresh) && choice.fastestRefresh.refresh >= 50)
        choose(choice.fastestRefresh);
}

} // namespace kesto
