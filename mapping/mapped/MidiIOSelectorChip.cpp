#include "mapping/mapped/MidiIOSelectorChip.h"

#include "mapping/midi/MidiIOSelector.h"

namespace mapped
{

namespace midi_io_selector_chip
{
/** The window's content: it holds the selector, a counted chip, and fills itself with it. */
struct Holder : juce::Component
{
    Holder() { addAndMakeVisible (*selector); }
    void resized() override { selector->setBounds (getLocalBounds()); }

    const core::Ref<midi::MidiIOSelector> selector { new midi::MidiIOSelector() };
};
} // namespace midi_io_selector_chip

MidiIOSelectorChip::MidiIOSelectorChip()
{
    addInput ("guiMidiIn", guiMidiIn, {});
    addInput ("guiMidiOut", guiMidiOut, {});
    addOutput ("midiIn", midiIn);
    addOutput ("midiOut", midiOut);
}

void MidiIOSelectorChip::process (mapping::ChipPin* changed)
{
    if (changed == guiMidiIn)
        midiIn->set (guiMidiIn->get());
    else if (changed == guiMidiOut)
        midiOut->set (guiMidiOut->get());
}

PopupWindow* MidiIOSelectorChip::makeWindow (MidiIOSelectorChip& chip)
{
    auto* holder = new midi_io_selector_chip::Holder();
    holder->selector->getOutput ("midiIn")->connect (chip.guiMidiIn);
    holder->selector->getOutput ("midiOut")->connect (chip.guiMidiOut);
    auto* window = new PopupWindow ("MidiIOSelector", holder);
    window->centreWithSize (400, 80);
    window->setResizable (true, false);
    window->setAlwaysOnTop (true);
    window->setVisible (true);
    return window;
}

} // namespace mapped
