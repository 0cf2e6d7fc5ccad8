#pragma once

#include "base/vice/BlinkingElement.h"
#include "base/vice/Refreshable.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace vice
{

/** Flips a phase every period and tells every attached BlinkingElement in the next refresh cycle, so that
    all its elements blink in step. Idle (no timer) while it has no element. Elements are not owned. */
class Blinker : public juce::Timer, public Refreshable
{
public:
    explicit Blinker (int periodMs);

    /** Detaches every element, from the last to the first. */
    ~Blinker() override;

    /** Any thread. Attaches the element (once; taking it from another blinker first). The first element
        starts the blinker with the phase on. */
    void addElement (BlinkingElement* element);

    /** Any thread, also from inside the element's blink. The last element stops the blinker. */
    void removeElement (BlinkingElement* element);

    bool isOn() const noexcept { return phase.load(); }

    /** Takes effect the next time the blinker starts. */
    void setPeriod (int periodMs) noexcept { period = periodMs; }

    void refresh (double refreshTime) override;

private:
    void timerCallback() override;

    std::atomic<int> period;
    std::atomic<bool> phase { false };
    juce::SortedSet<BlinkingElement*> elements; // by address
    juce::CriticalSection lock;

    JUCE_LEAK_DETECTOR (Blinker)
};

} // namespace vice
