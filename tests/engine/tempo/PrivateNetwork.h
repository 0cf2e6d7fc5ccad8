#pragma once

#include <juce_core/juce_core.h>

namespace private_network
{

/** Tests that multicast run only in a private network namespace: the outer test runs this binary
    again, filtered to the inner tests, under `unshare` with nothing but loopback up. The inner tests
    are DISABLED_ entries, so that only that run (which also runs disabled tests) has them. */
struct Outcome
{
    bool available = false;   // false: no namespace could be made here; reason says why
    juce::String reason;
    bool passed = false;
    juce::String output;
};

/** Runs the disabled tests matching the filter inside a new network namespace; passed only when
    exactly the expected number of them passed (a skipped one does not count). */
Outcome runInPrivateNetwork (const juce::String& gtestFilter, int expectedPasses);

/** True only in a process started by runInPrivateNetwork and with no interface but loopback. */
bool isInsidePrivateNetwork();

} // namespace private_network
