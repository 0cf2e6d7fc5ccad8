#pragma once

#include <atomic>

namespace ombra
{

/** A process-wide count of the live objects of one class, kept by a member of that class:
    constructing or copying the member counts one more, destroying it one less. It has no other
    effect; leak checks and diagnostics read it. Any thread. */
template <typename Counted>
class LiveInstances
{
public:
    LiveInstances() noexcept { ++count; }
    LiveInstances (const LiveInstances&) noexcept { ++count; }
    LiveInstances& operator= (const LiveInstances&) noexcept { return *this; }
    ~LiveInstances() { --count; }

    static int get() noexcept { return count.load (std::memory_order_relaxed); }

private:
    static inline std::atomic<int> count { 0 };
};

} // namespace ombra
