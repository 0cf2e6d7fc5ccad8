/*
 * Supplies the rotary style at construction and its own tag name; values, listeners and restyling
 * all come from the base class.
 */
#pragma once

#include "maquillage/widgets/StylableDebugSliderComponent.h"

namespace maquillage
{

/** The debug stand-in for "slider-rotary". */
class StylableDebugSliderComponentRotary : public StylableDebugSliderComponent
{
public:
    StylableDebugSliderComponentRotary() : StylableDebugSliderComponent (juce::Slider::Rotary) {}

    juce::String getTagName() const override { return "debug-slider-rotary"; }
};

} // namespace maquillage
