#pragma once

#include <cstdint>

namespace kesto {

// The lock-step queue through which the long-running actions on one sprite
// take turns: every run draws the next ticket (issued), the run whose ticket
// is being served goes, and a forced action moves skipTo to its own ticket
// so that the earlier ones are skipped.
struct StepTickets {
    std::uint32_t issued = 0;
    std::uint32_t serving = 1;
    std::uint32_t skipTo = 0;
};

} // namespace kesto
