#pragma once

#include "engine/pads/PadSequenceEvent.h"

#include <vector>

namespace marlowfen_engine
{

/** The event sequence a pad records or imports; a value type, copied with its events. */
struct PadSequence
{
    static constexpr double ticksPerBeat = 500.0;

    explicit PadSequence (double lengthInBeats) : lengthTicks (lengthInBeats * ticksPerBeat) {}

    /** -1 while nothing has been played. */
    double lastPosition = -1.0;
    double lengthTicks;
    /** In time order. */
    std::vector<PadSequenceEvent> events;
};

} // namespace marlowfen_engine
