#include "midi/editors/MidiSetupTabBlinker.h"

namespace midi
{

MidiSetupTabBlinker::MidiSetupTabBlinker (juce::TabbedComponent& tabbed, int index, juce::Colour blink, juce::Colour normal)
    : tabs (tabbed), tabIndex (index), blinkColour (blink), normalColour (normal)
{
}

MidiSetupTabBlinker::~MidiSetupTabBlinker()
{
    cancelPendingUpdate();
    stopTimer();
}

void MidiSetupTabBlinker::blink()
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        lightUp();
    else
        triggerAsyncUpdate();
}

void MidiSetupTabBlinker::lightUp()
{
    if (! isTimerRunning() && tabIndex < tabs.getNumTabs())
        tabs.setTabBackgroundColour (tabIndex, blinkColour);

    startTimer (100);
}

void MidiSetupTabBlinker::timerCallback()
{
    if (tabIndex < tabs.getNumTabs())
        tabs.setTabBackgroundColour (tabIndex, normalColour);

    stopTimer();
}

} // namespace midi
