#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"
#include "mapping/chips/ChipTimer.h"

#include <memory>

namespace mapping
{

/** Fires "Trigger" once, "TimeOut" milliseconds after the last "Start"; a time-out of 0 or less is
    ignored. Message thread. */
class Countdown : public Chip
{
public:
    /** Null: the message thread's timer. */
    explicit Countdown (std::unique_ptr<ChipTimer> chipTimer = nullptr);
    ~Countdown() override;

    void process (ChipPin* changed) override;

private:
    TriggerPin* const start = new TriggerPin (this);
    IntPin* const timeOut = new IntPin (this);
    TriggerPin* const trigger = new TriggerPin (this);
    const std::unique_ptr<ChipTimer> timer;

    void expired();
};

} // namespace mapping
