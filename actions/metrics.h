#pragma once

#include <memory>
#include <vector>

namespace kesto {

// A receiver of the game's metric reports.
class MetricSink {
public:
    virtual ~MetricSink() = default;
};

// The registered sinks; owned here and emptied at shutdown.
std::vector<std::unique_ptr<MetricSink>>& metricSinks();

} // namespace kesto
