#include "services/machine/Memory.h"

#include <juce_core/juce_core.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace machine
{

namespace memory
{

/** The figure of a "Name:   123 kB" line of a /proc file, in bytes; 0 when missing. */
std::int64_t readKilobytes (const char* path, const char* name)
{
    // A stream, not juce::File: /proc files report a length of 0.
    std::ifstream file (path);
    const std::string prefix = std::string (name) + ":";

    for (std::string line; std::getline (file, line);)
        if (line.rfind (prefix, 0) == 0)
            return std::strtoll (line.c_str() + prefix.size(), nullptr, 10) * 1024;

    return 0;
}

std::int64_t meminfo (const char* name) { return readKilobytes ("/proc/meminfo", name); }

} // namespace memory

std::int64_t getAvailablePhysicalMemory() { return memory::meminfo ("MemAvailable"); }
std::int64_t getTotalPhysicalMemory()     { return memory::meminfo ("MemTotal"); }
std::int64_t getAvailablePageFile()       { return memory::meminfo ("MemAvailable") + memory::meminfo ("SwapFree"); }
std::int64_t getTotalPageFile()           { return memory::meminfo ("MemTotal") + memory::meminfo ("SwapTotal"); }

std::int64_t getTotalVirtualMemory()
{
    // The user half of the x86-64 address space unless the process is limited.
    constexpr std::int64_t addressSpace = std::int64_t (1) << 47;
    rlimit limit {};

    if (getrlimit (RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return juce::jmin (addressSpace, (std::int64_t) limit.rlim_cur);

    return addressSpace;
}

std::int64_t getAvailableVirtualMemory()
{
    return juce::jmax<std::int64_t> (0, getTotalVirtualMemory() - memory::readKilobytes ("/proc/self/status", "VmSize"));
}

} // namespace machine
