#pragma once

#include "midi/device/MidiDeviceEntry.h"
#include "midi/device/MidiPorts.h"

#include <memory>

namespace midi
{

/** The program's way to the MIDI devices of the computer, whatever serves them (the ALSA sequencer,
    JACK, or an in-process fake in tests). Lists are read afresh on every call, so a scan sees
    devices come and go. Message thread, apart from the ports' deliveries. */
class MidiDeviceLayer
{
public:
    virtual ~MidiDeviceLayer() = default;

    /** The inputs, with repeated names numbered. */
    MidiDeviceList getInputs();
    MidiDeviceList getOutputs();

    /** Null when no input has that name or it cannot be opened. The device is not started. */
    std::unique_ptr<MidiInputPort> openInput (const juce::String& name, MidiInputPort::Callback& callback);
    /** The device of an entry of getInputs; null when it cannot be opened. */
    std::unique_ptr<MidiInputPort> openInput (const MidiDeviceEntry& device, MidiInputPort::Callback& callback) { return openInputDevice (device, callback); }
    /** Null when no output has that name or it cannot be opened. */
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name);

    /** The output of the same hardware as the named input: the first output of its group, else the
        input's name with a trailing " in" or " input" turned into " out" or " output" (in the case
        it is written in), else the name unchanged. */
    juce::String getPairedOutputName (const juce::String& inputName);

    /** The clock that stamps every incoming message, in seconds, shared by all back ends. */
    static double now() noexcept;

protected:
    /** The devices as the back end finds them, before numbering. */
    virtual MidiDeviceList listInputs() = 0;
    virtual MidiDeviceList listOutputs() = 0;
    virtual std::unique_ptr<MidiInputPort> openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutputDevice (const MidiDeviceEntry& device) = 0;
};

} // namespace midi
