#pragma once

#include "midi/device/MidiDeviceLayer.h"

namespace midi
{

/** Real devices: the ALSA sequencer through JUCE's MIDI classes. A port is a device; the ports of
    one sequencer client are one piece of hardware; the system client and "Midi Through" are left
    out. Messages are stamped again on arrival with the layer's clock. */
class AlsaMidiDevices : public MidiDeviceLayer
{
protected:
    MidiDeviceList listInputs() override;
    MidiDeviceList listOutputs() override;
    std::unique_ptr<MidiInputPort> openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutputDevice (const MidiDeviceEntry& device) override;

public:
    /** The list entries for JUCE's devices ("client-port" identifiers), filtered and grouped. */
    static MidiDeviceList fromJuceDevices (const juce::Array<juce::MidiDeviceInfo>& devices);
};

} // namespace midi
