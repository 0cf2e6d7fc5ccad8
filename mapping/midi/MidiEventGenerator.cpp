#include "mapping/midi/MidiEventGenerator.h"

namespace midi
{

namespace midi_event_generator
{
    /** The graphs run on the message thread alone, so the shared sequence needs no lock. */
    juce::Random& sharedRandom()
    {
        static juce::Random random (1);
        return random;
    }
} // namespace midi_event_generator

MidiEventGenerator::MidiEventGenerator()
{
    addInput ("input", input, input->defaultString());
    addOutput ("output", output);
}

void MidiEventGenerator::process (mapping::ChipPin*)
{
    const auto value = midi_event_generator::sharedRandom().nextInt (128);
    output->set (MidiEvent (juce::MidiMessage::controllerEvent (1, 1, value)));
}

} // namespace midi
