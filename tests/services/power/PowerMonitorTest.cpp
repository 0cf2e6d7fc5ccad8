#include "services/power/PowerMonitor.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/PrivateBusDaemon.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <thread>

namespace power_monitor_test
{

/** A private bus daemon of the test's own, never the system bus. */
struct PrivateBus : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (bus.isRunning());
    }

    void TearDown() override
    {
        sd_bus_flush_close_unref (login);
    }

    /** Connects as the owner of logind's name. */
    void becomeLogind()
    {
        ASSERT_GE (sd_bus_new (&login), 0);
        ASSERT_GE (sd_bus_set_address (login, address.toRawUTF8()), 0);
        ASSERT_GE (sd_bus_set_bus_client (login, 1), 0);
        ASSERT_GE (sd_bus_start (login), 0);
        ASSERT_GE (sd_bus_request_name (login, "org.freedesktop.login1", 0), 0);
    }

    void emitAsLogind (bool goingToSleep)
    {
        ASSERT_GE (sd_bus_emit_signal (login, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       "PrepareForSleep", "b", goingToSleep ? 1 : 0), 0);
        sd_bus_flush (login);
    }

    /** dbus-send, which does not own logind's name: a forger. */
    void emitWithDbusSend (const char* argument)
    {
        juce::ChildProcess sender;
        ASSERT_TRUE (sender.start (juce::StringArray { "dbus-send", "--bus=" + address, "--type=signal",
                                                       "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager.PrepareForSleep", argument }));
        sender.waitForProcessToFinish (20000);
    }

    test_support::PrivateBusDaemon bus;
    const juce::String address = bus.getAddress();
    sd_bus* login = nullptr;
};

struct Events
{
    void attach (power::PowerMonitor& monitor)
    {
        monitor.setSuspendCallback ([this] { names.add ("suspend"); onMessageThread &= isMessageThread(); });
        monitor.setResumeCallback ([this] { names.add ("resume"); onMessageThread &= isMessageThread(); });
    }

    static bool isMessageThread() { return juce::MessageManager::getInstance()->isThisTheMessageThread(); }

    juce::StringArray names;
    bool onMessageThread = true;
};

TEST_F (PrivateBus, SleepAndWakeReachTheCallbacksOnTheMessageThread)
{
    power::PowerMonitor monitor (address);
    ASSERT_TRUE (monitor.isListening());
    Events events;
    events.attach (monitor);
    becomeLogind();

    emitAsLogind (true);
    emitAsLogind (false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return events.names.size() == 2; }, 20000));
    EXPECT_EQ (events.names, juce::StringArray ({ "suspend", "resume" }));
    EXPECT_TRUE (events.onMessageThread);
}

TEST_F (PrivateBus, SignalsFromOthersAndMalformedOnesAreIgnored)
{
    power::PowerMonitor monitor (address);
    Events events;
    events.attach (monitor);
    becomeLogind();

    emitWithDbusSend ("boolean:true");      // not sent by logind
    emitWithDbusSend ("string:true");
    emitAsLogind (false);

    // Logind's own signal comes last: the monitor has read the others before it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! events.names.isEmpty(); }, 20000));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (events.names, juce::StringArray ({ "resume" }));
    EXPECT_EQ (monitor.getSignalsHeard(), 1);
}

TEST_F (PrivateBus, AMonitorWithoutCallbacksOrDestroyedEarlyCallsNothing)
{
    becomeLogind();
    Events events;

    {
        power::PowerMonitor withoutCallbacks (address);
        auto monitor = std::make_unique<power::PowerMonitor> (address);
        events.attach (*monitor);
        emitAsLogind (true);
        // The signal has arrived and its delivery is queued: the message loop has not run since.
        const auto heard = [&] { return monitor->getSignalsHeard() > 0 && withoutCallbacks.getSignalsHeard() > 0; };
        for (const auto end = juce::Time::getMillisecondCounter() + 20000; ! heard() && juce::Time::getMillisecondCounter() < end;)
            std::this_thread::yield();
        ASSERT_TRUE (heard());
        monitor.reset();
    }

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (events.names.isEmpty());
}

TEST (PowerMonitor, WithoutABusItDoesNothing)
{
    power::PowerMonitor monitor ("unix:path=/nonexistent/calderwave-test-bus");
    EXPECT_FALSE (monitor.isListening());
    monitor.setSuspendCallback ([] {});
}

} // namespace power_monitor_test
