#pragma once

namespace clocks
{

class BeatClock;

/** Told of a clock's changes, always on the message thread. */
class BeatClockListener
{
public:
    virtual ~BeatClockListener() = default;
    virtual void beatClockPositionChanged (BeatClock*) {}
    virtual void beatClockTempoChanged (BeatClock*) {}
    virtual void beatClockRunningStateChanged (BeatClock*) {}
};

} // namespace clocks
