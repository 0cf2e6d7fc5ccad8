#pragma once

#include "lube/model/TimeType.h"

namespace lube
{

/** A point in time shown as its local time of day with seconds, "%H:%M:%S". */
class TimeSecsType : public TimeType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const TimeSecsType& getInstance();

protected:
    juce::String describe (juce::Time time) const override { return time.formatted ("%H:%M:%S"); }

private:
    TimeSecsType() = default;
};

} // namespace lube
