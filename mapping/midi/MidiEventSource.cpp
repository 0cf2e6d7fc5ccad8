/*
 * Forwards an event only when the input is stored; storing a prototype sends nothing to the
 * output.
 */
#include "mapping/midi/MidiEventSource.h"

namespace midi
{

MidiEventSource::MidiEventSource()
{
    addInput ("input", input, input->defaultString());
    addInput ("prototype", prototype, prototype->defaultString());
    addOutput ("output", output);
}

void MidiEventSource::process (mapping::ChipPin* changed)
{
    if (changed == input)
        output->set (input->get());
}

} // namespace midi
