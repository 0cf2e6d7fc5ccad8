#pragma once

#include "midi/device/MidiDeviceLayer.h"

#include <map>
#include <mutex>

namespace midi
{

/** An in-process back end: devices are plugged and unplugged by calls, messages are fed by the
    caller on its own thread (standing for the device's MIDI thread) and what is sent to an output is
    kept. Used where no MIDI hardware or server exists. */
class FakeMidiDevices : public MidiDeviceLayer
{
public:
    FakeMidiDevices();
    ~FakeMidiDevices() override;

    /** Plugs a device; returns its identifier. */
    juce::String plugInput (const juce::String& name, const juce::String& group = {});
    juce::String plugOutput (const juce::String& name, const juce::String& group = {});
    /** Unplugs the device of that identifier: an open port stays but receives nothing more. */
    void unplug (const juce::String& identifier);

    /** Delivers the message to the input's port when it is open and started; false otherwise.
        Any thread. */
    bool send (const juce::String& identifier, const juce::MidiMessage& message);
    /** Delivers the first bytes of a SysEx message that has not ended yet, as send does. */
    bool sendPartialSysex (const juce::String& identifier, const std::vector<std::uint8_t>& bytes);
    /** Everything sent to the output so far. Any thread. */
    std::vector<juce::MidiMessage> getSent (const juce::String& identifier) const;
    bool isInputOpen (const juce::String& identifier) const;

protected:
    MidiDeviceList listInputs() override;
    MidiDeviceList listOutputs() override;
    std::unique_ptr<MidiInputPort> openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutputDevice (const MidiDeviceEntry& device) override;

private:
    class InputPort;
    class OutputPort;
    struct Shared;

    std::shared_ptr<Shared> shared;
    int nextIdentifier = 1;
};

} // namespace midi
