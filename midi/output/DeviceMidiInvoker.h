#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"
#include "midi/device/MidiDeviceLayer.h"
#include "mapping/midi/MidiBufferPin.h"

#include <mutex>

namespace midi
{

/** Sends the batches arriving on "midiBuffer" to the output device named on "midiOutput" while
    "enablingPin" is on. The device is opened when its name is set (message thread); batches may
    arrive on any thread. A controller mapping's feedback goes through this chip, which reaches the
    device layer's ports (JACK or ALSA); the mapping layer's MidiMessageInvoker, for graphs that
    name an output, opens the toolkit's outputs and the registered virtual ones. */
class DeviceMidiInvoker : public mapping::Chip
{
public:
    explicit DeviceMidiInvoker (MidiDeviceLayer& devices);

    void process (mapping::ChipPin* changed) override;
    bool isOutputOpen() const;
    /** Whether a batch arriving now would reach the device: its output is open and switched on. */
    bool canSend() const;

    mapping::StringPin& getOutputNamePin() const noexcept { return *midiOutput; }
    mapping::LogicPin& getEnablingPin() const noexcept { return *enablingPin; }
    MidiBufferPin& getBufferPin() const noexcept { return *midiBuffer; }

private:
    MidiDeviceLayer& devices;
    mapping::StringPin* const midiOutput = new mapping::StringPin (this);
    mapping::LogicPin* const enablingPin = new mapping::LogicPin (this);
    MidiBufferPin* const midiBuffer = new MidiBufferPin (this);
    mutable std::mutex portLock;
    std::unique_ptr<MidiOutputPort> port;
    std::atomic<bool> enabled { false };
};

} // namespace midi
