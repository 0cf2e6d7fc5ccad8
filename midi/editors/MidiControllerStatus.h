#pragma once

#include "base/vice/HorizontalLayoutManager.h"
#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace midi
{

/** A device's strip in its settings tab: "Online" or "Offline", and the switches that let its events
    in ("MIDI IN"), send it feedback ("MIDI OUT") and pair its 14-bit controllers ("14 BITS"). As a chip
    it hears "plugged" and "hiResPinFeedback" and drives "enableMidiIn", "enableMidiOut" and
    "enableHiResMidi". A switch turned on for a port the device does not offer turns off again.
    Message thread. */
class MidiControllerStatus : public mapping::Chip, public juce::Component, private juce::Button::Listener
{
public:
    enum class Port
    {
        input,
        output
    };

    /** Whether the named device's port is open (input) or available (output). */
    using PortCheck = std::function<bool (const juce::String& deviceName, Port port)>;

    MidiControllerStatus();
    ~MidiControllerStatus() override;

    void setDeviceName (const juce::String& name) { deviceName = name; }
    void setPortCheck (PortCheck check) { portCheck = std::move (check); }
    /** Sets the switches quietly; a locked strip (a read-only controller) keeps "14 BITS" disabled. */
    void setStates (bool midiIn, bool midiOut, bool hiRes, bool isLocked);

    void process (mapping::ChipPin* changed) override;
    void resized() override { layout.layout (getLocalBounds()); }

    juce::ToggleButton& getMidiInButton() noexcept { return midiInButton; }
    juce::ToggleButton& getMidiOutButton() noexcept { return midiOutButton; }
    juce::ToggleButton& getHiResButton() noexcept { return hiResButton; }
    const juce::Label& getPlugLabel() const noexcept { return plugLabel; }

    mapping::LogicPin& getPluggedPin() const noexcept { return *plugged; }
    mapping::LogicPin& getHiResFeedbackPin() const noexcept { return *hiResFeedback; }
    mapping::LogicPin& getEnableMidiInPin() const noexcept { return *enableMidiIn; }
    mapping::LogicPin& getEnableMidiOutPin() const noexcept { return *enableMidiOut; }
    mapping::LogicPin& getEnableHiResPin() const noexcept { return *enableHiRes; }

private:
    mapping::LogicPin* const plugged = new mapping::LogicPin (this);
    mapping::LogicPin* const enableMidiIn = new mapping::LogicPin (this);
    mapping::LogicPin* const enableMidiOut = new mapping::LogicPin (this);
    mapping::LogicPin* const enableHiRes = new mapping::LogicPin (this);
    mapping::LogicPin* const hiResFeedback = new mapping::LogicPin (this);
    juce::Label plugLabel { "plugState", "Offline" };
    juce::ToggleButton midiInButton { "MIDI IN" };
    juce::ToggleButton midiOutButton { "MIDI OUT" };
    juce::ToggleButton hiResButton { "14 BITS" };
    bool locked = false;
    juce::String deviceName;
    PortCheck portCheck;
    vice::HorizontalLayoutManager layout;

    void buttonClicked (juce::Button* button) override;
    void showPlugState();
    void checkPorts();
};

} // namespace midi
