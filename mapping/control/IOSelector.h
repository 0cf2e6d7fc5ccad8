#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** A component that ticks every interval (never for 0), as device selectors that rescan need. */
class IOSelector : public juce::Component, private juce::Timer
{
public:
    explicit IOSelector (int intervalMs)
    {
        if (intervalMs != 0)
            startTimer (intervalMs);
    }

protected:
    virtual void tick() = 0;

private:
    void timerCallback() override { tick(); }
};

} // namespace control
