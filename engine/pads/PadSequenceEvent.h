#pragma once

#include <cstdint>

namespace marlowfen_engine
{

/** One hit or release of a drumming pad in a pad sequence, at a time in ticks (500 per beat). */
struct PadSequenceEvent
{
    std::int32_t isOff = 0;
    bool active = true;
    /** Shares its pad and whole tick with another active event. */
    bool grouped = false;
    std::int32_t padIndex = 0;
    double timeTicks = 0;
};

} // namespace marlowfen_engine
