/*
 * Holds the one shared list of metric sinks, created on first use.
 */
#include "actions/metrics.h"

namespace kesto {

std::vector<std::unique_ptr<MetricSink>>& metricSinks()
{
    static std::vector<std::unique_ptr<MetricSink>> sinks;
    return sinks;
}

} // namespace kesto
