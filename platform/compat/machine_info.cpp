/*
 * Gathers the maker, memory and clock speed, taking the options first. When measuring is on, it
 * reads /sys and /proc only for fields the options left empty or 0. A file that cannot be read
 * yields an empty string or 0, so a failure shows up as an unknown value, not an error.
 */
#include "platform/compat/machine_info.h"

#include "platform/compat/testing.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string_view>

namespace compat {
namespace {

std::string firstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Skips to the first digit and stops at the next non-digit, so "cpu MHz : 3599.998" gives 3599.
// Text without digits, or a number too large for 64 bits, gives 0.
std::uint64_t leadingNumber(std::string_view text)
{
    std::size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return 0;
    std::uint64_t value = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

std::uint64_t memoryBytes()
{
    std::ifstream in("/proc/meminfo");
    std::string line;
    // The kernel states this figure in units of 1024 bytes, hence the factor.
    while (std::getline(in, line))
        if (line.rfind("MemTotal:", 0) == 0)
            return leadingNumber(line) * 1024;
    return 0;
}

// The highest maximum frequency of any processor, else the highest current
// "cpu MHz" the kernel reports.
std::uint32_t processorMHz()
{
    std::uint64_t best = 0;
    if (DIR* dir = opendir("/sys/devices/system/cpu")) {
        while (dirent* entry = readdir(dir)) {
            std::string_view name(entry->d_name);
            // Keeps cpu0 or cpu12 but skips names such as cpufreq and cpuidle. The size test must
            // come before name[3] is read.
            if (name.rfind("cpu", 0) != 0 || name.size() < 4 || name[3] < '0' || name[3] > '9')
                continue;
            std::string path = "/sys/devices/system/cpu/" + std::string(name) + "/cpufreq/cpuinfo_max_freq";
            // The file holds kHz: 3600000 becomes 3600 MHz.
            best = std::max(best, leadingNumber(firstLine(path.c_str())) / 1000);
        }
        closedir(dir);
    }
    if (best != 0)
        return static_cast<std::uint32_t>(best);
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("cpu MHz", 0) == 0)
            best = std::max(best, leadingNumber(line));
    return static_cast<std::uint32_t>(best);
}

} // namespace

MachineInfo machineInfo()
{
    const Options& o = options();
    MachineInfo info{o.manufacturer, o.totalMemoryBytes, o.cpuMaxMHz};
    if (!o.measureMachine)
        return info;
    if (info.manufacturer.empty())
        info.manufacturer = firstLine("/sys/class/dmi/id/sys_vendor");
    if (info.totalMemoryBytes == 0)
        info.totalMemoryBytes = memoryBytes();
    if (info.cpuMaxMHz == 0)
        info.cpuMaxMHz = processorMHz();
    return info;
}

} // namespace compat
