#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"
#include "mapping/control/IOSelector.h"

#include <functional>

namespace midi
{

/** A chip that is also a small component: the MIDI inputs in a combo box and a "Midi OUT" toggle.
    "midiIn" carries the chosen input, "midiOut" the same name while the toggle is on. The list is
    refreshed every second. Message thread. */
class MidiIOSelector : public control::IOSelector,
                       public mapping::Chip,
                       public juce::ComboBox::Listener,
                       public juce::Button::Listener
{
public:
    MidiIOSelector();
    ~MidiIOSelector() override;

    void process (mapping::ChipPin*) override {}

    void getSelection (juce::String& input, juce::String& output) const override;
    void setInput (const juce::String& name) override;
    void setOutput (const juce::String& name) override;
    void refresh() override;

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;

    juce::ComboBox& getComboBox() noexcept { return combo; }
    juce::Button& getToggle() noexcept { return toggle; }

    /** The input devices listed: the system's by default (tests give their own). */
    static std::function<juce::StringArray()> listInputs;
    /** Run before each listing: the MIDI layer switches its automatic opening of inputs on. */
    static std::function<void()> beforeListing;

private:
    mapping::StringPin* const midiIn = new mapping::StringPin (this);
    mapping::StringPin* const midiOut = new mapping::StringPin (this);
    juce::ComboBox combo { "Midi Input ComboBox" };
    juce::TextButton toggle { "Midi OUT" };
};

} // namespace midi
