#pragma once

#include "mapping/options/ParameterSliderBase.h"

namespace mapping
{

/** A decimal parameter slider on exactly the range and step it is given. */
class ParameterSlider : public ParameterSliderBase
{
public:
    explicit ParameterSlider (const juce::String& name) : ParameterSliderBase (name, false) {}

    void setRange (double minimum, double maximum, double interval) override { applyRange (minimum, maximum, interval); }
};

} // namespace mapping
