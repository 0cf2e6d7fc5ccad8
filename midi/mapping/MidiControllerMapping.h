#pragma once

#include "control/ControllerMapping.h"
#include "mapping/ChipPinListener.h"
#include "mapping/midi/MidiEventQueue.h"
#include "midi/input/MidiInputs.h"
#include "midi/mapping/MidiEventMappingSet.h"
#include "midi/output/DeviceMidiInvoker.h"
#include "midi/output/MidiOutMappingSet.h"
#include "midi/output/MidiOutputEnabler.h"

#include <mutex>

namespace midi
{

/** Binds one MIDI device to the control space: the device's event queue feeds the input set, whose
    graphs dispatch commands to the control centre, and published control states fed to the output
    set go back to the device's output while it is plugged and switched on. Events arrive on the
    device's thread, are queued, and run through the graphs on the message thread. The device learns
    its 14-bit pairs from the set whenever it is plugged or enabled, and the input mappings that
    mirror their control light the event they were learnt from. Message thread, but for feedState. */
class MidiControllerMapping : public control::ControllerMapping,
                              private mapping::ChipPinListener,
                              private control::EventMappingSetListener
{
public:
    MidiControllerMapping (control::ControlCenter& centre, MidiInputs& inputs);
    ~MidiControllerMapping() override;

    int getKind() const override { return 1; }
    juce::Array<juce::KeyPress> getKeyPressesFor (const control::ControlAddress&) const override { return {}; }

    MidiEventMappingSet& getEventMappingSet() const noexcept { return *inputSet; }
    MidiOutMappingSet& getOutputMappingSet() const noexcept { return *outputSet; }
    /** A published control state for the device's feedback, unless it only echoes the value this
        device's own fader or knob just set. The centre's delivery thread. */
    void feedState (const control::ControlState& state);
    mapping::StringPin& getOutputDeviceNamePin() const noexcept { return invoker->getOutputNamePin(); }
    mapping::LogicPin& getOutputEnablingPin() const noexcept { return outputSet->getEnablingPin(); }
    bool isOutputOpen() const { return invoker->isOutputOpen(); }
    /** The device's name: setting it binds the queue to that input. */
    mapping::StringPin& getInputDeviceNamePin() const noexcept { return queue->getMidiInputPin(); }
    mapping::LogicPin& getEnablingInputPin() const noexcept { return queue->getEnablingPin(); }
    mapping::LogicPin& getHiResPin() const noexcept { return queue->getHiResPin(); }
    mapping::LogicPin& getPlugStatePin() const noexcept { return queue->getPlugStatePin(); }
    MidiEventPin& getEventOutputPin() const noexcept { return queue->getOutputPin(); }
    bool isPlugged() const noexcept { return queue->isPlugged(); }
    void markUnplugged() { queue->getPlugStatePin().set (false); }

private:
    control::ControlCenter& centre;
    MidiInputs& inputs;
    const core::Ref<MidiEventMappingSet> inputSet;
    const core::Ref<MidiEventQueue> queue;
    const core::Ref<MidiOutMappingSet> outputSet;
    const core::Ref<DeviceMidiInvoker> invoker;
    const core::Ref<MidiOutputEnabler> enabler { new MidiOutputEnabler() };
    std::vector<std::pair<mapping::ChipPin*, mapping::ChipPin*>> connections;
    // The mirrors this mapping gave the output set, by the key of their event.
    std::map<std::uint32_t, std::pair<control::ControlAddress, MidiEvent>> mirrored;

    // The last value each continuous command of this device applied, by address: its state comes back
    // from the centre and must not move the device's own motor fader or ring again.
    std::mutex echoLock;
    std::map<control::ControlAddress, control::ControlValue> echoes;

    void pinChanged (mapping::ChipPin* pin) override;
    void recordEcho (const control::ControlCommand& command);
    void mappingsChanged (control::EventMappingSet*) override;
    void pushFourteenBitTable();
};

} // namespace midi
