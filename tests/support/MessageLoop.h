#pragma once

#include <functional>

namespace test_support
{

/** Runs the JUCE message loop until the condition holds or the time-out passes.
    Returns whether the condition held. Call on the message thread (the test's main thread). */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the JUCE message loop for the given time, delivering whatever is posted meanwhile. */
void runMessageLoopFor (int milliseconds);

} // namespace test_support
