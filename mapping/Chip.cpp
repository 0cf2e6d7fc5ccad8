/*
 * Registers pins under one counter shared by both tables, so an input and an output of a chip
 * never have the same number.
 */
#include "mapping/Chip.h"

namespace mapping
{

void Chip::addInput (const juce::String& name, ChipPin* pin, const juce::String& initialText)
{
    const core::Ref<ChipPin> handle (pin);
    inputs.add (++pinCounter, name, handle);
    pin->markInput();

    const bool wasPropagating = pin->isPropagating();
    // While this is off, propagate() returns at once, so storing the initial text cannot reach the
    // virtual process of a chip still under construction.
    pin->setPropagation (false);
    pin->setFromString (initialText, true);
    pin->setPropagation (wasPropagating);
}

void Chip::addOutput (const juce::String& name, ChipPin* pin)
{
    const core::Ref<ChipPin> handle (pin);
    outputs.add (++pinCounter, name, handle);
    pin->markOutput();
}

} // namespace mapping
