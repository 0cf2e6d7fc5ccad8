/*
 * Binds one named device at a time and moves its events from the delivering thread to the graph.
 * Incoming callbacks only check an atomic flag and post; processEvent later adds the modifiers and
 * stores the result. Binding and opening are separate steps, so the enabling and resolution pins
 * can change without registering again.
 */
#include "mapping/midi/MidiEventQueue.h"

#include "mapping/midi/ProcessMidiInputs.h"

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

MidiEventQueue::MidiEventQueue() : MidiEventQueue (ProcessMidiInputs::getInstance())
{
}

MidiEventQueue::~MidiEventQueue()
{
    listenToCompanion (false);

    if (deviceName.isNotEmpty() && ! isCompanion())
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
    // The old source is released while deviceName still holds its name, which both isCompanion and
    // removeCallback depend on.
    listenToCompanion (false);

    if (deviceName.isNotEmpty() && ! isCompanion())
        routing.removeCallback (deviceName, this);

    deviceName = name;
    // The companion short-circuits here and is never registered with the routing, which is why
    // removal skips it too.
    plugState->set (isCompanion() || routing.addCallback (deviceName, this));

    // An unknown device is left unopened.
    if (plugState->get())
        openOrClose();
}

void MidiEventQueue::openOrClose()
{
    // Set before the input starts, so its first events are not dropped, and before it stops, so
    // late ones are.
    delivering = enablingInput->get();

    if (isCompanion())
        listenToCompanion (enablingInput->get());

    if (deviceName.isEmpty() || isCompanion())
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

void MidiEventQueue::listenToCompanion (bool shouldListen)
{
    if (companion != nullptr && ! shouldListen)
    {
        // The pointer is cleared as the listener is removed, so a repeated call does nothing.
        std::exchange (companion, nullptr)->removeListener (this);
        return;
    }

    if (companion == nullptr && shouldListen)
    {
        // With no module installed the pointer stays null, and the next request to listen looks
        // again.
        companion = CompanionModule::getInstalled();

        if (companion != nullptr)
            companion->addListener (this);
    }
}

void MidiEventQueue::companionMidiReceived (const juce::MidiMessage& message)
{
    if (delivering)
        post (MidiEvent (message));
}

void MidiEventQueue::processEvent (const MidiEvent& event)
{
    // Stamped on a copy, as the queued event is const. Modifiers apply as they stand now, not as
    // they stood on arrival.
    MidiEvent stamped (event);
    decorator.decorate (stamped);
    output->set (stamped);
}

bool MidiEventQueue::onlyCarriesAValue (const MidiEvent& event) const
{
    const auto& message = event.getMessage();
    // Notes and program changes are left out, since losing one would lose an action.
    return message.isController() || message.isPitchWheel() || message.isChannelPressure() || message.isAftertouch();
}

void MidiEventQueue::modifierChanged (std::uint8_t channel, const control::ControlValue& value)
{
    // A layer selector arrives as a modifier value (what the modifier presets set) or as an integer.
    if (value.getKind() == control::ControlValue::Logic)
        decorator.setLogicModifier (channel, value.getLogic());
    else if (value.getKind() == control::ControlValue::Modifier)
        decorator.setSelectorModifier (channel, value.getModifier());
    else if (value.getKind() == control::ControlValue::Integer)
        decorator.setSelectorModifier (channel, value.getInteger());
}

} // namespace midi
