#pragma once

#include <cstdint>
#include <functional>

namespace kesto {

inline constexpr int kWaitWithoutLimit = -1;

// Blocks the calling thread on work that advances elsewhere: sleeps for the
// period, then asks `done`, until it answers true or `maxPolls` asks have been
// made. The sleep is the system's, so a virtual clock makes the wait cost no
// time. A caller whose work may be over already asks once itself first.
// Answers whether the work was done.
bool waitUntil(const std::function<bool()>& done, std::uint32_t periodMilliseconds,
               int maxPolls = kWaitWithoutLimit);

} // namespace kesto
