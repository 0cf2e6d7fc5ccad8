/*
 * Lays two equal-width buttons side by side and registers two trigger outputs; a click only fires
 * the matching trigger, so the change to the mappings is left to whatever is connected to that
 * output.
 */
#include "midi/editors/MidiControllerTakeOverTriggers.h"

namespace midi
{

MidiControllerTakeOverTriggers::MidiControllerTakeOverTriggers()
{
    addOutput ("allTakeOver", all);
    addOutput ("noTakeOver", none);

    for (auto* button : { &allButton, &noneButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

MidiControllerTakeOverTriggers::~MidiControllerTakeOverTriggers()
{
    for (auto* button : { &allButton, &noneButton })
        button->removeListener (this);
}

void MidiControllerTakeOverTriggers::setLocked (bool isLocked)
{
    allButton.setEnabled (! isLocked);
    noneButton.setEnabled (! isLocked);
}

void MidiControllerTakeOverTriggers::resized()
{
    layout.clear();
    layout.addComponent (&allButton, getWidth() / 2);
    layout.addComponent (&noneButton, getWidth() / 2);
    // The area loses five pixels at top and bottom: a height of 30 leaves 20.
    layout.layout ({ 0, 5, getWidth(), getHeight() - 10 });
}

} // namespace midi
