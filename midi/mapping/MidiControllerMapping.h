#pragma once

#include "control/ControllerMapping.h"
#include "mapping/ChipPinListener.h"
#include "mapping/midi/MidiEventQueue.h"
#include "midi/input/MidiInputs.h"
#include "midi/mapping/MidiEventMappingSet.h"

namespace midi
{

/** Binds one MIDI input device to the control space: the device's event queue feeds the input set,
    whose graphs dispatch commands to the control centre. Events arrive on the device's thread, are
    queued, and run through the graphs on the message thread. The device learns its 14-bit pairs
    from the set whenever it is plugged or enabled. Message thread. */
class MidiControllerMapping : public control::ControllerMapping, private mapping::ChipPinListener
{
public:
    MidiControllerMapping (control::ControlCenter& centre, MidiInputs& inputs);
    ~MidiControllerMapping() override;

    int getKind() const override { return 1; }
    juce::Array<juce::KeyPress> getKeyPressesFor (const control::ControlAddress&) const override { return {}; }

    MidiEventMappingSet& getEventMappingSet() const noexcept { return *inputSet; }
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

    void pinChanged (mapping::ChipPin* pin) override;
    void pushFourteenBitTable();
};

} // namespace midi
