/*
 * Adapts the toolkit's timer to the chip timer interface, so that each timer callback ends in
 * expire().
 */
#pragma once

#include "mapping/chips/ChipTimer.h"

#include <juce_events/juce_events.h>

namespace mapping
{

/** The toolkit's message-thread timer and its high-resolution millisecond counter. */
class MessageThreadChipTimer : public ChipTimer, private juce::Timer
{
public:
    ~MessageThreadChipTimer() override { stopTimer(); }

    // Starting a timer that already runs replaces its period and begins the wait afresh.
    void start (int periodMs) override { startTimer (periodMs); }
    void stop() override { stopTimer(); }
    bool isRunning() const override { return isTimerRunning(); }
    double nowMs() const override { return juce::Time::getMillisecondCounterHiRes(); }

private:
    void timerCallback() override { expire(); }
};

} // namespace mapping
