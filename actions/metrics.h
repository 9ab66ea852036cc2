#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kesto {

// A receiver of the game's metric reports: enumerated values, events and
// counters, each by name.
class MetricSink {
public:
    virtual ~MetricSink() = default;

    virtual void setEnum(const std::string& name, const std::string& value) = 0;
    virtual void recordEvent(const std::string& name) = 0;
    virtual void incrementValue(const std::string& name) = 0;
};

// The registered sinks; owned here and emptied at shutdown. Nothing in the
// engine registers one, so every report goes to nobody.
std::vector<std::unique_ptr<MetricSink>>& metricSinks();

} // namespace kesto
