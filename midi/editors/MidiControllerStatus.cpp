/*
 * Turns clicks on the switches into pin values, and incoming pin values into what the strip shows.
 * Incoming states set the switches without notification, so they do not come back as clicks.
 * checkPorts notifies on purpose, so that a refused switch also turns its pin off. Plug state and
 * lock together decide which switches can be used.
 */
#include "midi/editors/MidiControllerStatus.h"

namespace midi
{

MidiControllerStatus::MidiControllerStatus()
{
    addInput ("plugged", plugged, plugged->defaultString());
    addOutput ("enableMidiIn", enableMidiIn);
    addOutput ("enableMidiOut", enableMidiOut);
    addOutput ("enableHiResMidi", enableHiRes);
    addInput ("hiResPinFeedback", hiResFeedback, hiResFeedback->defaultString());

    for (auto* button : { &midiInButton, &midiOutButton, &hiResButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
        layout.addComponent (button, 100);
    }

    addAndMakeVisible (plugLabel);
    layout.addComponent (&plugLabel, 100);
    showPlugState();
}

MidiControllerStatus::~MidiControllerStatus()
{
    for (auto* button : { &midiInButton, &midiOutButton, &hiResButton })
        button->removeListener (this);
}

// The three states are set quietly, but the closing port check may still turn MIDI IN or MIDI OUT
// off with a notification, which drives the pin behind it.
void MidiControllerStatus::setStates (bool midiIn, bool midiOut, bool hiRes, bool isLocked)
{
    midiInButton.setToggleState (midiIn, juce::dontSendNotification);
    midiOutButton.setToggleState (midiOut, juce::dontSendNotification);
    hiResButton.setToggleState (hiRes, juce::dontSendNotification);
    locked = isLocked;
    hiResButton.setEnabled (! locked && plugged->get());
    checkPorts();
}

void MidiControllerStatus::process (mapping::ChipPin* changed)
{
    if (changed == plugged)
        showPlugState();
    else if (changed == hiResFeedback)
        hiResButton.setToggleState (hiResFeedback->get(), juce::dontSendNotification);
}

// The lock affects only the pairing switch: a locked strip that comes online enables MIDI IN and
// MIDI OUT but not 14 BITS. Going offline disables the switches without changing their states.
void MidiControllerStatus::showPlugState()
{
    const auto online = plugged->get();
    plugLabel.setText (online ? "Online" : "Offline", juce::dontSendNotification);
    plugLabel.setColour (juce::Label::textColourId, online ? juce::Colour (0, 128, 0) : juce::Colour (255, 0, 0));
    midiInButton.setEnabled (online);
    midiOutButton.setEnabled (online);
    hiResButton.setEnabled (online && ! locked);
}

// The switch has already changed when this runs. For MIDI IN on a closed port, the pin goes on,
// checkPorts turns the switch off, and the nested click sets the pin off; the nested check then
// finds the switch off and stops.
void MidiControllerStatus::buttonClicked (juce::Button* button)
{
    if (button == &midiInButton)
        enableMidiIn->set (midiInButton.getToggleState());
    else if (button == &midiOutButton)
        enableMidiOut->set (midiOutButton.getToggleState());
    else if (button == &hiResButton)
        enableHiRes->set (hiResButton.getToggleState());

    checkPorts();
}

void MidiControllerStatus::checkPorts()
{
    // Without a device name or a check the switches stay as they are.
    if (deviceName.isEmpty() || portCheck == nullptr)
        return;

    // Turning a switch off goes through the click handling again, which drives its pin off.
    if (midiInButton.getToggleState() && ! portCheck (deviceName, Port::input))
        midiInButton.setToggleState (false, juce::sendNotificationSync);

    if (midiOutButton.getToggleState() && ! portCheck (deviceName, Port::output))
        midiOutButton.setToggleState (false, juce::sendNotificationSync);
}

} // namespace midi
