#pragma once

#include <juce_core/juce_core.h>

namespace private_network
{

/** Tests that multicast run only in a private network namespace: the outer test runs this binary
    again, filtered to the inner test, under `unshare` with nothing but loopback up. */
struct Outcome
{
    bool available = false;   // false: no namespace could be made here; reason says why
    juce::String reason;
    bool passed = false;
    juce::String output;
};

/** Runs the tests matching the filter inside a new network namespace. */
Outcome runInPrivateNetwork (const juce::String& gtestFilter);

/** True only in a process started by runInPrivateNetwork and with no interface but loopback. */
bool isInsidePrivateNetwork();

} // namespace private_network
