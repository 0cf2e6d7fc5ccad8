#pragma once

#include <functional>

namespace test_support
{

/** Runs the JUCE message loop until the condition holds or the time-out passes.
    Returns whether the condition held. Call on the message thread (the test's main thread).
    Most conditions wait on another thread (a task, a server, a timer); the default time-out is
    one a sanitizer build on a loaded machine meets, and a condition that holds returns at once. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 30000);

/** Runs the JUCE message loop for the given time, delivering whatever is posted meanwhile. */
void runMessageLoopFor (int milliseconds);

/** Runs the JUCE message loop until every message posted before the call has been delivered (a
    marker posted behind them has run). Returns whether it ran within the time-out. Call on the
    message thread. */
bool runPostedMessages (int timeoutMs = 10000);

} // namespace test_support
