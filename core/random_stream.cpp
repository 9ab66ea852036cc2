/*
 * Keeps a process-wide map of named generators, each created and seeded when its name is first
 * asked for. A stream's address stays the same until deleteAll, which the shutdown listener runs;
 * pointers from get must not be used after that.
 */
#include "core/random_stream.h"

#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "platform/compat/win32.h"

#include <map>
#include <memory>

namespace kesto {
namespace {

std::map<std::string, std::unique_ptr<RandomStream>>& streams()
{
    static std::map<std::string, std::unique_ptr<RandomStream>> map;
    return map;
}

} // namespace

std::uint32_t drawStreamSeed()
{
    compat_srand(GetTickCount());
    int value = compat_rand();
    // A state of 0 would stay 0 through every multiplication in step, so it is never used as a
    // seed.
    return value == 0 ? 1u : static_cast<std::uint32_t>(value);
}

RandomStream* RandomStream::get(const std::string& name)
{
    std::unique_ptr<RandomStream>& stream = streams()[name];
    if (!stream) {
        stream = std::make_unique<RandomStream>();
        stream->seed_ = drawStreamSeed();
        stream->state_ = stream->seed_;
    }
    return stream.get();
}

void RandomStream::deleteAll()
{
    streams().clear();
}

void RandomStream::step()
{
    // The product needs 64 bits before the remainder is taken. From state 1 the next states are
    // 16807 and 282475249.
    state_ = static_cast<std::uint32_t>((std::uint64_t{state_} * 16807u) % 2147483647u);
}

float RandomStream::nextFloat()
{
    step();
    // States just below 2^31 round up to 1.0f in single precision; keep the
    // result inside [0, 1) so callers can scale it into an index.
    constexpr float kBelowOne = 0x1.fffffep-1f;
    float value = static_cast<float>(state_ * 0x1p-31);
    return value < 1.0f ? value : kBelowOne;
}

void RandomStream::reseed(std::uint32_t seed)
{
    // Zero keeps the current seed, so the stream replays its sequence from the beginning.
    if (seed != 0)
        seed_ = seed;
    state_ = seed_;
}

void RandomStream::connectStartupHooks()
{
    connectForProcess<EventShutdownArgListType>([](const EventShutdownArgListType&) { deleteAll(); });
}

} // namespace kesto
