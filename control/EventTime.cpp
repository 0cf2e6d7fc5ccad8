#include "control/EventTime.h"

namespace control
{

namespace
{
thread_local std::optional<double> markedCounter;
} // namespace

EventTime::Scope::Scope (juce::Time happenedAt) : previous (markedCounter)
{
    // Event times are wall-clock times; the counter is what timing code measures with.
    const auto age = (double) (juce::Time::currentTimeMillis() - happenedAt.toMilliseconds());
    markedCounter = juce::Time::getMillisecondCounterHiRes() - juce::jlimit (0.0, longestAgeMs, age);
}

EventTime::Scope::~Scope()
{
    markedCounter = previous;
}

double EventTime::counterWhenItHappened()
{
    return markedCounter.value_or (juce::Time::getMillisecondCounterHiRes());
}

} // namespace control
