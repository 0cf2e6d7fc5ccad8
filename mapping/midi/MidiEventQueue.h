#pragma once

#include "control/Modifiable.h"
#include "mapping/Chip.h"
#include "mapping/EventQueue.h"
#include "mapping/ValuePins.h"
#include "mapping/midi/MidiEventModifierDecorator.h"
#include "mapping/midi/MidiEventPin.h"
#include "mapping/midi/CompanionModule.h"
#include "mapping/midi/MidiInputRouting.h"

#include <atomic>

namespace midi
{

/** The head of a MIDI device's graph. Told the device's name on "midiInput", it registers with the
    input routing, opens the device (with 14-bit pairing while "hiResPin" is on) and tells on "plugState"
    whether the device is known. The companion device ("VESK") is always plugged: it opens no input,
    and its messages come from the companion module while "enablingInput" is on. Events arriving on
    the input thread (or the module's) while "enablingInput" is on are queued; on the message thread
    each is stamped with the live modifiers and stored into "output". The chip's pins, the modifiers
    and the graph are the message thread's; only the queue is shared. */
class MidiEventQueue : public control::EventQueue<MidiEvent>,
                       public MidiInCallback,
                       public mapping::Chip,
                       public control::Modifiable,
                       private CompanionMidiListener
{
public:
    /** Over the process-wide input manager: the queue that graphs make by class name. */
    MidiEventQueue();
    explicit MidiEventQueue (MidiInputRouting& inputRouting);

    /** The device name of the companion device. */
    static constexpr const char* companionName = "VESK";
    /** Unregisters from the routing, which must not call the chip afterwards. */
    ~MidiEventQueue() override;

    void process (mapping::ChipPin* changed) override;
    /** The device's input thread. */
    void handleIncomingEvent (const juce::String& source, const MidiEvent& event) override;
    void modifierChanged (std::uint8_t channel, const control::ControlValue& value) override;

    mapping::StringPin& getMidiInputPin() const noexcept { return *midiInput; }
    mapping::LogicPin& getEnablingPin() const noexcept   { return *enablingInput; }
    mapping::LogicPin& getHiResPin() const noexcept      { return *hiResPin; }
    mapping::LogicPin& getPlugStatePin() const noexcept  { return *plugState; }
    MidiEventPin& getOutputPin() const noexcept          { return *output; }
    bool isPlugged() const noexcept                      { return plugState->get(); }
    MidiEventModifierDecorator& getModifierDecorator() noexcept { return decorator; }

protected:
    void processEvent (const MidiEvent& event) override;
    /** Controllers, pitch wheel and pressure: a flood keeps their latest value, not each step. */
    bool onlyCarriesAValue (const MidiEvent& event) const override;

private:
    MidiInputRouting& routing;
    mapping::StringPin* const midiInput = new mapping::StringPin (this);
    mapping::LogicPin* const enablingInput = new mapping::LogicPin (this);
    mapping::LogicPin* const hiResPin = new mapping::LogicPin (this);
    mapping::LogicPin* const plugState = new mapping::LogicPin (this);
    MidiEventPin* const output = new MidiEventPin (this);
    MidiEventModifierDecorator decorator;
    juce::String deviceName;
    // "enablingInput" as the input thread reads it.
    std::atomic<bool> delivering { true };

    // The companion module this queue listens to, while it does.
    CompanionModule* companion = nullptr;

    void bindDevice (const juce::String& name);
    void openOrClose();
    bool isCompanion() const { return deviceName == companionName; }
    void listenToCompanion (bool shouldListen);
    void companionMidiReceived (const juce::MidiMessage& message) override;
};

} // namespace midi
