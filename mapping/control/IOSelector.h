#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** A component choosing a device's input and output, refreshed every interval (never for 0) as
    devices come and go. Message thread. */
class IOSelector : public juce::Component, private juce::Timer
{
public:
    explicit IOSelector (int intervalMs)
    {
        if (intervalMs != 0)
            startTimer (intervalMs);
    }

    virtual void getSelection (juce::String& input, juce::String& output) const = 0;
    virtual void setInput (const juce::String& name) = 0;
    virtual void setOutput (const juce::String& name) = 0;
    virtual void refresh() = 0;

private:
    void timerCallback() override { refresh(); }
};

} // namespace control
