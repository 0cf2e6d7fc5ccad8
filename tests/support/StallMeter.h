#pragma once

#include "tests/support/Sanitizers.h"

#include <juce_events/juce_events.h>

namespace test_support
{

/** The longest a test lets the message thread go unserved, or lets pass for what must happen at
    once: the stalls looked for last seconds (a peer that trickles until its deadline, an answer
    that comes late), and a loaded machine running a sanitizer build holds a thread back for a good
    part of one by itself. */
inline constexpr double promptMs = underSanitizer ? 1000.0 : 250.0;

/** A timer on the message thread that records the longest time between two of its calls: how
    long the message thread went unserved while a test ran. */
class StallMeter : private juce::Timer
{
public:
    explicit StallMeter (int intervalMs) { startTimer (intervalMs); }
    ~StallMeter() override { stopTimer(); }

    double getLongestGapMs() const { return longest; }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longest = juce::jmax (longest, now - last);
        last = now;
    }

    double last = juce::Time::getMillisecondCounterHiRes();
    double longest = 0.0;
};

} // namespace test_support
