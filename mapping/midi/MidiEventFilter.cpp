/*
 * Checks an event in order of kind, number and value, and forwards it unchanged when no check
 * refuses it. The settings are read afresh for each event.
 */
#include "mapping/midi/MidiEventFilter.h"

namespace midi
{

MidiEventFilter::MidiEventFilter()
{
    // The order must follow Kind, whose numbers isOfChosenKind compares with the pin's index.
    for (const char* name : { "Note", "Note OFF", "Note ON", "CC" })
        command->addName (name);

    addInput ("incoming", incoming, incoming->defaultString());
    addInput ("Command", command, "Note");
    addInput ("Id", identifier, "0");
    addInput ("Value", value, "0");
    addInput ("ignore Id", ignoreIdentifier, "off");
    addInput ("ignore Value", ignoreValue, "off");
    addOutput ("outgoing", outgoing);
}

void MidiEventFilter::process (mapping::ChipPin* changed)
{
    // Changing a setting does not send the last event again.
    if (changed == incoming && passes (incoming->get()))
        outgoing->set (incoming->get());
}

bool MidiEventFilter::isOfChosenKind (const juce::MidiMessage& message) const
{
    switch (command->getIndex())
    {
        case anyNote:    return message.isNoteOnOrOff();
        // A note-on with velocity 0 passes as a note-off, and not as a note-on.
        case noteOff:    return message.isNoteOff (true);
        case noteOn:     return message.isNoteOn (false);
        case controller: return message.isController();
        default:         return true;
    }
}

bool MidiEventFilter::passes (const MidiEvent& event) const
{
    const auto& message = event.getMessage();

    if (! (message.isController() || message.isNoteOnOrOff()) || ! isOfChosenKind (message))
        return false;

    const auto isController = message.isController();

    // A 14-bit pair is matched by the controller number of its high part.
    if (! ignoreIdentifier->get() && identifier->get() != (isController ? event.getControllerNumber() : message.getNoteNumber()))
        return false;

    if (ignoreValue->get())
        return true;

    // The scale follows the event: a plain controller at 64 matches 64, but a pair with high 64
    // and low 0 matches 8192.
    const auto eventValue = ! isController ? (int) message.getVelocity()
                          : event.isHiRes() ? event.getHiResValue()
                                            : message.getControllerValue();
    return value->get() == eventValue;
}

} // namespace midi
