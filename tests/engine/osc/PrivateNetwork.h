#pragma once

// DNS-SD on a private avahi-daemon inside a private network namespace whose only interface is
// loopback: no multicast ever reaches a real interface. An outer test builds the namespace and runs
// inner tests of the same test program inside it.

#include "tests/support/ScopedEnvironment.h"

#include <dns_sd.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <sys/select.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace osc_test
{

/** Set inside the namespace: inner tests refuse to run anywhere else. */
constexpr const char* insideVariable = "CALDERWAVE_OSC_PRIVATE_NETWORK";

/** Namespace, private buses and daemons; runs the test binary inside and ends the daemons after it. */
constexpr const char* privateNetworkScript = R"(
set -e
mount -t tmpfs none /run/dbus
mkdir -p /run/avahi-daemon
mount -t tmpfs none /run/avahi-daemon
ip link set lo up
ip link set lo multicast on
printf 'nameserver 127.0.0.1\noptions timeout:3 attempts:2\n' > /run/dbus/resolv.conf
mount --bind /run/dbus/resolv.conf /etc/resolv.conf
dbus-daemon --system --nofork --nopidfile & bus=$!
for i in $(seq 200); do [ -S /run/dbus/system_bus_socket ] && break; sleep 0.05; done
avahi-daemon --no-drop-root --no-chroot --no-rlimits --no-proc-title & avahi=$!
for i in $(seq 200); do [ -S /run/avahi-daemon/socket ] && break; sleep 0.05; done
set +e
"$0" "$@"
result=$?
kill $avahi $bus
wait
exit $result
)";

/** Why the namespace cannot be made here, or empty when it can. */
inline juce::String whyNoPrivateNetwork()
{
    if (::geteuid() != 0 || ! juce::File ("/usr/sbin/avahi-daemon").existsAsFile() || ! juce::File ("/usr/bin/unshare").existsAsFile())
        return "a private network namespace needs root, unshare and avahi-daemon: DNS-SD is not tested";

    return {};
}

/** Runs this test program's disabled tests of the suite inside a fresh namespace; their output.
    Passes when all of them, and that many, passed. */
inline void runInsidePrivateNetwork (const juce::String& suite, int expectedTests, int timeoutMs = 60000)
{
    test_support::ScopedEnvironment inside (insideVariable, "1");
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { "unshare", "--net", "--mount", "--fork", "sh", "-c", privateNetworkScript, self,
                                                  "--gtest_filter=" + suite + ".DISABLED_*", "--gtest_also_run_disabled_tests" },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));

    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (timeoutMs);
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] " + juce::String (expectedTests) + (expectedTests == 1 ? " test" : " tests")))
        << output;
}

/** A service registration or browse of the test's own, served on a thread of its own. */
class ServiceReference
{
public:
    ~ServiceReference()
    {
        stop = true;

        if (thread.joinable())
            thread.join();

        if (reference != nullptr)
            DNSServiceRefDeallocate (reference);
    }

    void serve()
    {
        thread = std::thread ([this] {
            while (! stop)
                if (reference != nullptr && DNSServiceRefSockFD (reference) >= 0)
                {
                    fd_set readable;
                    FD_ZERO (&readable);
                    FD_SET (DNSServiceRefSockFD (reference), &readable);
                    timeval timeOut { 0, 50000 };

                    if (::select (DNSServiceRefSockFD (reference) + 1, &readable, nullptr, nullptr, &timeOut) > 0)
                        DNSServiceProcessResult (reference);
                }
        });
    }

    DNSServiceRef reference = nullptr;
    std::atomic<bool> stop { false };
    std::thread thread;
};

} // namespace osc_test
