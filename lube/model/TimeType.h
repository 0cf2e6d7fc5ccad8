#pragma once

#include "lube/model/Int64Type.h"

namespace lube
{

/** A point in time: milliseconds since 1970-01-01 00:00 UTC, as juce::Time holds it. Shown in local
    time as "%m/%d/%y-%H:%M"; the time 0 stands for no time and shows nothing. */
class TimeType : public Int64Type
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const TimeType& getInstance();

    juce::String prettyPrint (const ValueData& payload) const override;

    static juce::Time getTime (const ValueData& payload) noexcept { return juce::Time (get (payload)); }

protected:
    TimeType() = default;

    /** The display text of a time that is not 0. */
    virtual juce::String describe (juce::Time time) const;
};

} // namespace lube
