#pragma once

#include <atomic>

namespace samples
{

/** Counts the live objects of a row class, to find leaked row objects. Any thread. */
template <typename RowClass>
class LiveInstanceCounter
{
public:
    static int getLiveInstanceCount() { return count.load(); }

protected:
    LiveInstanceCounter() { ++count; }
    ~LiveInstanceCounter() { --count; }

private:
    static inline std::atomic<int> count { 0 };
};

} // namespace samples
