#pragma once

#include <functional>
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
    // The signal that ended the program; 0 when it exited.
    int signal = 0;
};

// Runs a program of this build with the arguments and waits for it; its
// standard output and error are collected. `environment` entries
// ("NAME=value") are added to the test's own; a non-empty `workingDirectory`
// is where the program starts.
ToolRun runChildProcess(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {}, const std::string& workingDirectory = {});

// Runs `body` in a copy of this process (fork) and waits for it; the copy
// exits with 0 after the body unless the body ends it otherwise, such as by
// killing itself mid-way. Nothing of the copy's output is collected.
ToolRun runInForkedProcess(const std::function<void()>& body);

} // namespace kesto::test
