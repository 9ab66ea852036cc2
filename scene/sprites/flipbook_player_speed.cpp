#include "core/float_convert.h"
#include "scene/sprites/flipbook_player.h"

namespace kesto {
namespace {

// Milliseconds per page of a rate; 0 (stopped) at 0.01 frames per second or less.
std::uint32_t periodOf(float framesPerSecond)
{
    if (!(framesPerSecond > 0.01f))
        return 0;
    return floatToUnsigned(1000.0f / framesPerSecond);
}

} // namespace

void FlipbookPlayer::setRate(float framesPerSecond)
{
    rate = framesPerSecond;
    // A stopped player keeps its run as it is.
    if (framesPerSecond > 0.01f)
        setFrameTime(periodOf(framesPerSecond));
    else
        frameTime = 0;
}

void FlipbookPlayer::keepRate(const ValueModifier& modifier)
{
    rateModifier = modifier;
    setFrameTime(frameTimeFrom(modifier, rate));
}

std::uint32_t FlipbookPlayer::frameTimeFrom(const ValueModifier& modifier, float& outRate) const
{
    outRate = modifier.apply(baseRate);
    return periodOf(outRate);
}

std::uint32_t FlipbookPlayer::setFrameTime(std::uint32_t milliseconds)
{
    // The share of the run already played stays the same at the new speed.
    // Without a speed or a run there is no share, and the run starts now.
    double oldDuration = static_cast<double>(frameTime) * runLength * 0.001;
    float fraction = 0.0f;
    if (oldDuration > 0.0)
        fraction = doubleToFloat(static_cast<std::uint32_t>(lastUpdate - runStart) * 0.001 / oldDuration);
    frameTime = milliseconds;
    std::uint32_t elapsed =
        floatToUnsigned(static_cast<double>(milliseconds) * runLength * 0.001 * fraction * 1000.0);
    runStart = lastUpdate - elapsed;
    return elapsed;
}

} // namespace kesto
