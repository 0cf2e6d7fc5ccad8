/*
 * Wires matching input and output pins together and mirrors the inputs on every change. The
 * constructor registers each pair through addPair(), which also records it in the list that
 * process() walks.
 */
#include "mapping/chips/TestChip.h"

#include "mapping/SpartanPin.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValueArrayPin.h"
#include "mapping/ValuePins.h"

namespace mapping
{

TestChip::TestChip()
{
    addPair ("trigger", new TriggerPin (this), new TriggerPin (this), {});
    addPair ("logic", new LogicPin (this), new LogicPin (this), "off");
    addPair ("normal", new NormalPin (this), new NormalPin (this), "0");
    addPair ("polar", new PolarPin (this), new PolarPin (this), "0");
    addPair ("spartan", new SpartanPin (this), new SpartanPin (this), "Right on");
    addPair ("doubles", new DoubleArrayPin (this), new DoubleArrayPin (this), "[.25, 0, .55, .30]");
}

void TestChip::addPair (const juce::String& word, ChipPin* input, ChipPin* output, const juce::String& initialText)
{
    // The word "logic" gives the pins "logicIn" and "logicOut".
    addInput (word + "In", input, initialText);
    addOutput (word + "Out", output);
    pairs.emplace_back (input, output);
}

void TestChip::process (ChipPin*)
{
    // Copying follows the order of the addPair() calls, whichever input changed.
    for (const auto& [input, output] : pairs)
        output->copyFrom (*input);
}

} // namespace mapping
