#pragma once

#include "mapping/options/ParameterSliderBase.h"

namespace mapping
{

/** A parameter slider of whole numbers shown in hexadecimal ("0x40"); whatever step it is given, it
    steps by 1. */
class HexaParameterSlider : public ParameterSliderBase
{
public:
    explicit HexaParameterSlider (const juce::String& name) : ParameterSliderBase (name, true) {}

    void setRange (double minimum, double maximum, double) override { applyRange (minimum, maximum, 1.0); }
};

} // namespace mapping
