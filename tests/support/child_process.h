#pragma once

#include <string>
#include <vector>

namespace kesto::test {

// What a run of a program gave.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
    // The most memory the program held at once (its peak resident set).
    long peakMemoryKiB = 0;
};

// Runs a program of this build with the arguments and waits for it; its
// standard output and error are collected. `environment` entries
// ("NAME=value") are added to the test's own; a non-empty `workingDirectory`
// is where the program starts.
ToolRun runChildProcess(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {}, const std::string& workingDirectory = {});

} // namespace kesto::test
