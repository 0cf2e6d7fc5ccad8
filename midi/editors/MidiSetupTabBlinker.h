#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace midi
{

/** Lights one tab of the MIDI settings while its device sends events: the blink colour until 100 ms
    after the last event, then the normal colour again. A blink may be asked for from any thread; the
    colours change on the message thread. */
class MidiSetupTabBlinker : private juce::Timer, private juce::AsyncUpdater
{
public:
    MidiSetupTabBlinker (juce::TabbedComponent& tabs, int tabIndex, juce::Colour blinkColour, juce::Colour normalColour);
    ~MidiSetupTabBlinker() override;

    void blink();

private:
    juce::TabbedComponent& tabs;
    const int tabIndex;
    const juce::Colour blinkColour, normalColour;

    void lightUp();
    void handleAsyncUpdate() override { lightUp(); }
    void timerCallback() override;
};

} // namespace midi
