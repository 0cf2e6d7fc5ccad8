#pragma once

#include <chrono>
#include <thread>

namespace engine_tests
{

/** How long a test thread waits for another to get somewhere: generous, for a sanitizer build on a
    loaded machine. */
constexpr auto patience = std::chrono::seconds (60);

/** Spins until the condition holds or the patience runs out; returns whether it held. */
template <typename Condition>
bool spinUntil (Condition&& condition)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace engine_tests
