#pragma once

#include "control/ControlAddress.h"
#include "mapping/Chip.h"
#include "mapping/ValuePins.h"
#include "mapping/midi/MidiBufferPin.h"
#include "mapping/midi/MidiOutputPort.h"
#include "mapping/midi/VirtualMidiOut.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace midi
{

/** The end of a MIDI controller mapping's feedback: the buffers on "midiBuffer" go to the output
    named on "midiOutput" (a device the opener finds, a registered virtual output, or the companion
    device for "VESK") while "enablingPin" is on; switched off, the device is closed once what was
    sent has gone out. While a device is open the states of the refresh addresses are published
    again every 5 s (first after 1 s), so that the controller's lights follow. `process` runs where
    the pins are stored: the buffer wherever it propagates, the name and switch on the message
    thread, where the timer runs too. */
class MidiMessageInvoker : public mapping::Chip, private juce::Timer
{
public:
    using CompanionSender = std::function<void (const juce::MidiBuffer&)>;
    /** Opens the output device of a name; null when there is none. */
    using OutputOpener = std::function<std::unique_ptr<MidiOutputPort> (const juce::String& name)>;

    /** Without an opener only the virtual outputs and the companion are reached. */
    explicit MidiMessageInvoker (OutputOpener opener = {});
    ~MidiMessageInvoker() override;

    void process (mapping::ChipPin* changed) override;
    void openOutput();
    void setRefreshAddresses (const std::set<control::ControlAddress>& addresses);
    /** A device is open or a virtual output attached. */
    bool hasOutput() const;
    bool isSendingToCompanion() const;

    MidiBufferPin* getMidiBufferPin() const noexcept { return midiBuffer; }
    mapping::StringPin* getMidiOutputPin() const noexcept { return midiOutput; }
    mapping::LogicPin* getEnablingPin() const noexcept { return enabling; }

    static void registerVirtualOutput (VirtualMidiOut* virtualOut);
    static void unregisterVirtualOutput (VirtualMidiOut* virtualOut);
    static VirtualMidiOut* findVirtualOutput (const juce::String& name);
    static bool isVirtualOutputRegistered (const VirtualMidiOut* virtualOut);

    /** How buffers reach the companion device: set by the MIDI layer that loads its library. */
    static void setCompanionSender (CompanionSender sender);

    /** The state refresh: public for the tests that drive it without waiting. */
    void timerCallback() override;

    static constexpr const char* companionName = "VESK";

private:
    MidiBufferPin* const midiBuffer = new MidiBufferPin (this);
    mapping::StringPin* const midiOutput = new mapping::StringPin (this);
    mapping::LogicPin* const enabling = new mapping::LogicPin (this);
    const OutputOpener openDevice;
    // Guards the output against a buffer propagating on another thread while it is opened or closed.
    mutable std::mutex outputLock;
    std::unique_ptr<MidiOutputPort> output;
    VirtualMidiOut* virtualOutput = nullptr;
    bool toCompanion = false;
    std::set<control::ControlAddress> refreshAddresses;
    juce::CriticalSection lock;

    void closeOutput();
    void send (const juce::MidiBuffer& buffer);
};

} // namespace midi
