/*
 * Runs a one-interval-at-a-time repeat loop: a start arms the timer, an expiry that is really due
 * fires the trigger, and the tick then arms the next interval. The phase decides where that next
 * interval comes from, and currentRepeatTime is both an output and the loop's own memory of the
 * interval in progress.
 */
#include "mapping/chips/Metronom.h"

#include "mapping/chips/ChipMath.h"
#include "mapping/chips/MessageThreadChipTimer.h"

#include <algorithm>

namespace mapping
{

Metronom::Metronom (std::unique_ptr<ChipTimer> chipTimer)
    : timer (chipTimer != nullptr ? std::move (chipTimer) : std::make_unique<MessageThreadChipTimer>())
{
    addInput ("Repeat Time", repeatTime, "0");
    addInput ("Repeat Acceleration", repeatAcceleration, "1");
    addInput ("Start Time", startTime, "0");
    addInput ("Start", start, {});
    addInput ("Stop", stop, {});
    addOutput ("Trigger", trigger);
    addOutput ("Current Repeat Time", currentRepeatTime);
    addOutput ("Repeat Time Out", repeatTimeOut);
    timer->setCallback ([this] { timerFired(); });
}

Metronom::~Metronom()
{
    // The callback captures this, so it must not run once destruction has begun.
    timer->stop();
}

void Metronom::process (ChipPin* changed)
{
    if (changed == start)
    {
        if (repeatTime->get() == 0.0)
            return;

        phase = waitingForFirstRepeat;
        // A start time of 0 means no separate first delay: the repeat time is used instead.
        arm (chip_math::roundToInt (startTime->get() != 0.0 ? startTime->get() : repeatTime->get()));
    }
    else if (changed == stop)
    {
        phase = idle;
        timer->stop();
    }
    else if (changed == repeatTime)
    {
        // A run that is already repeating derives its intervals from currentRepeatTime, so it does
        // not take up the new value.
        repeatTimeOut->set (repeatTime->get());
    }
}

void Metronom::arm (int intervalMs)
{
    if (intervalMs <= 0)
    {
        phase = idle;
        timer->stop();
        return;
    }

    currentRepeatTime->set (intervalMs);
    lastTick = timer->nowMs();
    timer->start (intervalMs);
}

void Metronom::timerFired()
{
    const auto now = timer->nowMs();
    // After an early expiry lastTick stays put: 60 ms into a 100 ms interval, 40 ms remain to be
    // waited.
    const auto remaining = currentRepeatTime->get() - (now - lastTick);

    if (remaining > 1.0)
    {
        timer->start ((int) remaining);
        return;
    }

    lastTick = now;
    tick();
}

void Metronom::tick()
{
    trigger->fire();

    // Something downstream of the trigger may have stopped the repeat.
    if (! timer->isRunning())
        return;

    if (phase == waitingForFirstRepeat)
    {
        phase = repeating;
        arm (chip_math::roundToInt (repeatTime->get()));
    }
    else if (phase == repeating)
    {
        arm (acceleratedInterval());
    }
}

int Metronom::acceleratedInterval() const
{
    // With an acceleration of 1 the divisor is 2, so 500 ms is followed by 250, then 125.
    const auto divisor = repeatAcceleration->get() + 1.0;
    const auto current = currentRepeatTime->get();

    // An acceleration of -1 or less would divide by zero or lengthen nothing sensibly: the interval stays.
    return chip_math::roundToInt (divisor > 0.0 ? std::max (current / divisor, 1.0) : current);
}

} // namespace mapping
