#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"
#include "mapping/chips/ChipTimer.h"

#include <memory>

namespace mapping
{

/** An accelerating auto-repeat: after "Start" it fires "Trigger" once after the start time, then after
    the repeat time, then at intervals divided by (acceleration + 1) down to 1 ms, until "Stop". A
    repeat time of 0 switches repeating off. It measures time itself and waits out a timer that fires
    early. Message thread. */
class Metronom : public Chip
{
public:
    /** Null: the message thread's timer. */
    explicit Metronom (std::unique_ptr<ChipTimer> chipTimer = nullptr);
    ~Metronom() override;

    void process (ChipPin* changed) override;

private:
    enum Phase
    {
        idle = 0,
        waitingForFirstRepeat = 1,
        repeating = 2
    };

    DoublePin* const repeatTime = new DoublePin (this);
    DoublePin* const repeatAcceleration = new DoublePin (this);
    DoublePin* const startTime = new DoublePin (this);
    TriggerPin* const start = new TriggerPin (this);
    TriggerPin* const stop = new TriggerPin (this);
    TriggerPin* const trigger = new TriggerPin (this);
    DoublePin* const currentRepeatTime = new DoublePin (this);
    DoublePin* const repeatTimeOut = new DoublePin (this);
    const std::unique_ptr<ChipTimer> timer;
    Phase phase = idle;
    double lastTick = 0.0;

    void arm (int intervalMs);
    void timerFired();
    void tick();
    int acceleratedInterval() const;
};

} // namespace mapping
