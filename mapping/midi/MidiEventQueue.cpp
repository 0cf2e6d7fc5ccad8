#include "mapping/midi/MidiEventQueue.h"

namespace midi
{

MidiEventQueue::MidiEventQueue (MidiInputRouting& inputRouting) : routing (inputRouting)
{
    addInput ("midiInput", midiInput, {});
    addInput ("enablingInput", enablingInput, "on");
    addInput ("hiResPin", hiResPin, "off");
    addOutput ("plugState", plugState);
    addOutput ("output", output);
}

MidiEventQueue::~MidiEventQueue()
{
    if (deviceName.isNotEmpty())
        routing.removeCallback (deviceName, this);
}

void MidiEventQueue::process (mapping::ChipPin* changed)
{
    if (changed == midiInput)
        bindDevice (midiInput->get());
    else if (changed == enablingInput || changed == hiResPin)
        openOrClose();
}

void MidiEventQueue::bindDevice (const juce::String& name)
{
    if (deviceName.isNotEmpty())
        routing.removeCallback (deviceName, this);

    deviceName = name;
    plugState->set (routing.addCallback (deviceName, this));

    if (plugState->get())
        openOrClose();
}

void MidiEventQueue::openOrClose()
{
    delivering = enablingInput->get();

    if (deviceName.isEmpty())
        return;

    if (enablingInput->get())
        routing.startInput (deviceName, hiResPin->get());
    else
        routing.stopInput (deviceName);
}

void MidiEventQueue::handleIncomingEvent (const juce::String&, const MidiEvent& event)
{
    // Dropped, not kept for later, while delivery is off.
    if (delivering)
        post (event);
}

void MidiEventQueue::processEvent (const MidiEvent& event)
{
    MidiEvent stamped (event);
    decorator.decorate (stamped);
    output->set (stamped);
}

void MidiEventQueue::modifierChanged (std::uint8_t channel, const control::ControlValue& value)
{
    if (value.getKind() == control::ControlValue::Logic)
        decorator.setLogicModifier (channel, value.getLogic());
    else if (value.getKind() == control::ControlValue::Integer)
        decorator.setSelectorModifier (channel, value.getInteger());
}

} // namespace midi
