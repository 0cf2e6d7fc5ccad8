#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace control
{

/** When the user's event being handled on this thread happened, as its source saw it. A command
    that measures time between events (a tapped tempo) reads it instead of the time the event
    reached the command: a busy message thread holds events up by differing amounts, and taps
    timed on arrival disagree. */
class EventTime
{
public:
    /** Marks what this thread handles while it lives as happened at that moment. */
    class Scope
    {
    public:
        explicit Scope (juce::Time happenedAt);
        ~Scope();

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        std::optional<double> previous;
    };

    /** JUCE's high-resolution millisecond counter at the moment the event being handled happened;
        the counter's current value when no event is marked. */
    static double counterWhenItHappened();

    /** How long ago an event may be at most: a wall clock set back or forth meanwhile must not
        move an event by hours. */
    static constexpr double longestAgeMs = 10000.0;
};

} // namespace control
