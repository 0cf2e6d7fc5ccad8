/*
 * Reruns the current test binary inside a fresh network namespace and reports whether the expected
 * tests passed there. A first short command tries out the namespace and its loopback setup, so a
 * machine that cannot provide them is told apart from a failing test. The second run sets an
 * environment variable that isInsidePrivateNetwork() looks for in the inner process.
 */
#include "PrivateNetwork.h"

#include <ifaddrs.h>

#include <cstdlib>
#include <cstring>

namespace private_network
{

namespace private_network_detail
{
// Goes unquoted into the shell script and is read back with getenv, so it must remain a plain
// variable name.
constexpr const char* marker = "CALDERWAVE_PRIVATE_NETWORK";
constexpr int timeoutMs = 240000;
// Loopback carries the multicast itself: off by default, and with no route for the groups.
constexpr const char* bringUpLoopback = "ip link set lo up multicast on && ip route add 224.0.0.0/4 dev lo";

struct Run
{
    // Stays false when the child cannot start or times out; callers test it before trusting
    // exitCode.
    bool finished = false;
    int exitCode = -1;
    juce::String output;
};

Run run (const juce::StringArray& args)
{
    Run result;
    juce::ChildProcess child;
    if (! child.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;
    // Read before waiting, because a child with much output would otherwise block on a full pipe
    // and not exit.
    result.output = child.readAllProcessOutput();
    result.finished = child.waitForProcessToFinish (timeoutMs);
    if (! result.finished)
        child.kill();
    result.exitCode = (int) child.getExitCode();
    return result;
}

juce::StringArray namespaceCommand (const juce::String& script)
{
    // Mapping the user to root inside the new user namespace is what lets the script configure
    // interfaces without real root rights. Arguments added after the script become $0, $1 and so
    // on.
    return { "unshare", "--user", "--map-root-user", "--net", "sh", "-c", script };
}
} // namespace private_network_detail

Outcome runInPrivateNetwork (const juce::String& gtestFilter, int expectedPasses)
{
    using namespace private_network_detail;
    Outcome outcome;

    const auto probe = run (namespaceCommand (bringUpLoopback));
    if (! probe.finished || probe.exitCode != 0)
    {
        outcome.reason = "no private network namespace on this machine (unshare --net failed: "
                         + probe.output.trim() + "); multicast tests do not run on real interfaces";
        return outcome;
    }
    outcome.available = true;

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    auto args = namespaceCommand (juce::String (bringUpLoopback) + " && exec env " + marker + "=1 \"$0\" \"$@\"");
    args.add (self);
    args.add ("--gtest_filter=" + gtestFilter);
    args.add ("--gtest_also_run_disabled_tests");
    const auto inner = run (args);
    outcome.output = inner.output;
    // Skipped tests are not counted as passed.
    outcome.passed = inner.finished && inner.exitCode == 0
                     && inner.output.contains ("[  PASSED  ] " + juce::String (expectedPasses) + (expectedPasses == 1 ? " test." : " tests."));
    return outcome;
}

bool isInsidePrivateNetwork()
{
    using namespace private_network_detail;
    const char* flag = std::getenv (marker);
    if (flag == nullptr || std::strcmp (flag, "1") != 0)
        return false;

    ifaddrs* list = nullptr;
    if (getifaddrs (&list) != 0)
        return false;
    // The variable alone could be set by hand, so the interfaces are checked too. The list has an
    // entry per address, so "lo" may occur several times.
    bool onlyLoopback = true;
    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
        onlyLoopback = onlyLoopback && std::strcmp (entry->ifa_name, "lo") == 0;
    freeifaddrs (list);
    return onlyLoopback;
}

} // namespace private_network
