#pragma once

#include "fx/audio/Unit.h"

namespace audio
{

/** A unit with a fixed number of channels, each an input and an output: "Input0", "Output0" and
    so on. */
class BusUnit : public Unit
{
public:
    explicit BusUnit (int channels) : numChannels (juce::jlimit (0, PinLayout::maxPins, channels)) {}

    int getNumChannels() const noexcept { return numChannels; }
    void declarePins (PinLayout& pins) override;

private:
    const int numChannels;
};

} // namespace audio
