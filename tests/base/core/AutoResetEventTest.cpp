/*
 * Checks that an event releases one wait per signal, remembers a signal that comes before the
 * wait, and holds at most one. A wait of 0 polls, and -1 waits without limit. The threaded tests
 * work whichever side runs first.
 */
#include "base/core/AutoResetEvent.h"

#include <gtest/gtest.h>

#include <thread>

namespace auto_reset_event_test
{
// Long enough never to run out on a loaded machine; waits that should fail use a short one.
constexpr int generousMs = 20000;
constexpr int shortMs = 50;
} // namespace auto_reset_event_test

TEST (AutoResetEvent, OneSignalReleasesOneWait)
{
    core::AutoResetEvent event;
    EXPECT_FALSE (event.wait (0));

    event.signal();
    EXPECT_TRUE (event.wait (auto_reset_event_test::generousMs));
    EXPECT_FALSE (event.wait (auto_reset_event_test::shortMs));

    event.signal();
    event.signal(); // signals do not add up
    EXPECT_TRUE (event.wait (0));
    EXPECT_FALSE (event.wait (0));
}

TEST (AutoResetEvent, ResetWithdrawsAPendingSignal)
{
    core::AutoResetEvent event;
    event.signal();
    event.reset();
    EXPECT_FALSE (event.wait (0));
}

TEST (AutoResetEvent, WakesAnotherThreadWaitingWithoutLimit)
{
    core::AutoResetEvent event;
    bool woken = false;

    // The signal may come before this wait starts; the event keeps it, so the join below still
    // returns.
    std::thread waiter ([&] { woken = event.wait (-1); });
    event.signal();
    waiter.join();

    EXPECT_TRUE (woken);
}

TEST (AutoResetEvent, PingPongBetweenTwoThreadsLosesNoSignal)
{
    constexpr int rounds = 2000;
    core::AutoResetEvent ping, pong;
    int answered = 0;

    // Each side signals only after hearing from the other, so at most one signal is outstanding
    // per event and none can merge with another.
    std::thread partner ([&]
    {
        for (int i = 0; i < rounds; ++i)
            if (ping.wait (auto_reset_event_test::generousMs))
                pong.signal();
    });

    for (int i = 0; i < rounds; ++i)
    {
        ping.signal();

        if (pong.wait (auto_reset_event_test::generousMs))
            ++answered;
    }

    partner.join();
    EXPECT_EQ (answered, rounds);
}
