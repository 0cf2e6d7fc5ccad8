#pragma once

#include "midi/device/MidiDeviceLayer.h"

namespace midi
{

/** Real devices: the ALSA sequencer, listed and written to through JUCE's MIDI classes and read
    through our own AlsaSequencerInput, which bounds SysEx. A port is a device; the ports of one
    sequencer client are one piece of hardware; the system client and "Midi Through" are left out.
    Messages are stamped on arrival with the layer's clock. */
class AlsaMidiDevices : public MidiDeviceLayer
{
public:
    /** Inputs are read under a sequencer client of that name. */
    explicit AlsaMidiDevices (const juce::String& clientName);

protected:
    MidiDeviceList listInputs() override;
    MidiDeviceList listOutputs() override;
    std::unique_ptr<MidiInputPort> openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutputDevice (const MidiDeviceEntry& device) override;

public:
    /** The list entries for JUCE's devices ("client-port" identifiers), filtered and grouped. */
    static MidiDeviceList fromJuceDevices (const juce::Array<juce::MidiDeviceInfo>& devices);

private:
    juce::String clientName;
};

} // namespace midi
