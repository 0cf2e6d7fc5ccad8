/*
 * Declares one input and one output for each channel, numbered from zero.
 */
#include "fx/audio/BusUnit.h"

namespace audio
{

void BusUnit::declarePins (PinLayout& pins)
{
    for (int i = 0; i < numChannels; ++i)
    {
        pins.addInput ("Input" + juce::String (i));
        pins.addOutput ("Output" + juce::String (i));
    }
}

} // namespace audio
