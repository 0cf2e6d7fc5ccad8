#pragma once

#include <cstdint>

namespace machine
{

// Memory figures in bytes, read from /proc; 0 when they cannot be read. Any thread.
// Physical memory is RAM ("available" counts what can be had without swapping); the page file is
// RAM plus swap, the commit room of the system; virtual memory is this process's address space.

std::int64_t getAvailablePhysicalMemory();
std::int64_t getTotalPhysicalMemory();
std::int64_t getAvailablePageFile();
std::int64_t getTotalPageFile();
std::int64_t getAvailableVirtualMemory();
std::int64_t getTotalVirtualMemory();

} // namespace machine
