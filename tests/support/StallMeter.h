#pragma once

#include <juce_events/juce_events.h>

namespace test_support
{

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
