/*
 * Turns stored milliseconds into display text; prettyPrint deals with zero before it calls
 * describe, so a subclass that overrides describe need not.
 */
#include "lube/model/TimeType.h"

namespace lube
{

const TimeType& TimeType::getInstance()
{
    static const TimeType instance;
    return instance;
}

juce::String TimeType::prettyPrint (const ValueData& payload) const
{
    const auto time = getTime (payload);
    return time.toMilliseconds() == 0 ? juce::String() : describe (time);
}

juce::String TimeType::describe (juce::Time time) const
{
    return time.formatted ("%m/%d/%y-%H:%M");
}

} // namespace lube
