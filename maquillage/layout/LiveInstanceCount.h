#pragma once

#include <atomic>

namespace maquillage
{

/** A process-wide count of the live objects of class T, for diagnostics only. Any thread. */
template <typename T>
class LiveInstanceCount
{
public:
    LiveInstanceCount() noexcept { ++count(); }
    LiveInstanceCount (const LiveInstanceCount&) noexcept { ++count(); }
    LiveInstanceCount& operator= (const LiveInstanceCount&) noexcept = default;
    ~LiveInstanceCount() { --count(); }

    static int getLiveInstanceCount() noexcept { return count().load(); }

private:
    static std::atomic<int>& count() noexcept
    {
        static std::atomic<int> live { 0 };
        return live;
    }
};

} // namespace maquillage
