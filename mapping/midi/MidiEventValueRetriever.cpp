/*
 * Writes one of two outputs per event, chosen by message type and resolution; the other output
 * keeps its earlier value.
 */
#include "mapping/midi/MidiEventValueRetriever.h"

namespace midi
{

MidiEventValueRetriever::MidiEventValueRetriever()
{
    addInput ("incoming", incoming, incoming->defaultString());
    addOutput ("midiValue", midiValue);
    addOutput ("hiResMidiValue", hiResMidiValue);
}

void MidiEventValueRetriever::process (mapping::ChipPin*)
{
    const auto& event = incoming->get();
    const auto& message = event.getMessage();

    // Past this point a high-resolution controller is a complete pair, so its 14-bit value can be
    // used.
    if (event.getResolution() == MidiEvent::highByte)
        return;

    if (message.isNoteOnOrOff())
        midiValue->set (message.getVelocity());
    else if (message.isController() && event.isHiRes())
        hiResMidiValue->set ((std::uint16_t) event.getHiResValue());
    else
        midiValue->set (message.isController() ? (std::uint8_t) message.getControllerValue() : (std::uint8_t) 0);
}

} // namespace midi
