#include "mapping/chips/Countdown.h"

#include "mapping/chips/MessageThreadChipTimer.h"

namespace mapping
{

Countdown::Countdown (std::unique_ptr<ChipTimer> chipTimer)
    : timer (chipTimer != nullptr ? std::move (chipTimer) : std::make_unique<MessageThreadChipTimer>())
{
    addInput ("Start", start, {});
    addInput ("TimeOut", timeOut, "2000");
    addOutput ("Trigger", trigger);
    timer->setCallback ([this] { expired(); });
}

Countdown::~Countdown()
{
    timer->stop();
}

void Countdown::process (ChipPin* changed)
{
    // A negative time-out would be a timer that never waits: it is ignored like 0.
    if (changed == start && timeOut->get() > 0)
        timer->start (timeOut->get());
}

void Countdown::expired()
{
    timer->stop();
    trigger->fire();
}

} // namespace mapping
