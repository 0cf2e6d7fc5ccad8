/*
 * Offers the MIDI inputs in a combo box, with a toggle that sends the same name to the output pin.
 * Items are identified by the hash of their name, so a selection survives a new listing. User
 * changes reach the pins through the two listener callbacks.
 */
#include "mapping/midi/MidiIOSelector.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace midi
{

std::function<juce::StringArray()> MidiIOSelector::listInputs = []
{
    juce::StringArray names;

    for (const auto& device : juce::MidiInput::getAvailableDevices())
        names.add (device.name);

    return names;
};

// Optional; when set, it runs before each listing.
std::function<void()> MidiIOSelector::beforeListing;

MidiIOSelector::MidiIOSelector() : control::IOSelector (1000)
{
    addOutput ("midiIn", midiIn);
    addOutput ("midiOut", midiOut);
    toggle.setButtonText ("Midi OUT");
    toggle.setClickingTogglesState (true);
    combo.addListener (this);
    toggle.addListener (this);
    addAndMakeVisible (combo);
    addAndMakeVisible (toggle);
    refresh();
}

MidiIOSelector::~MidiIOSelector()
{
    combo.removeListener (this);
    toggle.removeListener (this);
}

void MidiIOSelector::refresh()
{
    // Read before clearing, which would lose it.
    const auto remembered = combo.getSelectedId();
    combo.clear (juce::dontSendNotification);
    combo.setTextWhenNothingSelected ("Select a Midi Input");
    combo.setTextWhenNoChoicesAvailable ("No available Midi Input");

    if (beforeListing != nullptr)
        beforeListing();

    // A name already listed is skipped, so two devices of the same name appear as one item.
    for (const auto& name : listInputs())
        if (combo.indexOfItemId (name.hashCode()) < 0)
            combo.addItem (name, name.hashCode());

    // If the chosen device has gone, the combo is now empty and was cleared silently. Calling the
    // callback by hand passes the empty name to the pins.
    if (remembered != 0 && combo.indexOfItemId (remembered) >= 0)
        combo.setSelectedId (remembered, juce::dontSendNotification);
    else if (remembered != 0)
        comboBoxChanged (&combo);
    else
        combo.setSelectedId (0, juce::dontSendNotification);
}

void MidiIOSelector::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &combo)
        return;

    midiIn->set (combo.getText());

    if (toggle.getToggleState())
        midiOut->set (combo.getText());
}

void MidiIOSelector::buttonClicked (juce::Button* button)
{
    // Switching the toggle off clears the output name.
    if (button == &toggle)
        midiOut->set (toggle.getToggleState() ? combo.getText() : juce::String());
}

void MidiIOSelector::getSelection (juce::String& input, juce::String& output) const
{
    input = combo.getText();
    output = toggle.getToggleState() ? midiOut->get() : juce::String();
}

void MidiIOSelector::setInput (const juce::String& name)
{
    // The notification is asynchronous, so setOutput below has already placed the toggle when
    // comboBoxChanged reads it.
    if (name.isNotEmpty())
        combo.setSelectedId (name.hashCode(), juce::sendNotificationAsync);
    else
        combo.setSelectedId (0, juce::sendNotificationAsync);

    setOutput (name);
}

void MidiIOSelector::setOutput (const juce::String& name)
{
    // Moves the toggle without writing midiOut; that is left to the callbacks.
    toggle.setToggleState (name.isNotEmpty(), juce::dontSendNotification);
}

void MidiIOSelector::resized()
{
    // Centres a 300 by 16 strip: at width 500 the combo spans 100 to 320 and the toggle 320 to
    // 400.
    const auto x = juce::roundToInt ((getWidth() - 300) * 0.5), y = juce::roundToInt ((getHeight() - 16) * 0.5);
    combo.setBounds (x, y, 300 - 80, 16);
    toggle.setBounds (x + 300 - 80, y, 80, 16);
}

} // namespace midi
