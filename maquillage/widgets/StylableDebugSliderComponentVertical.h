/*
 * Starts as a vertical slider, and stays one after initialise only if the element's tag is
 * "slider-vertical".
 */
#pragma once

#include "maquillage/widgets/StylableDebugSliderComponent.h"

namespace maquillage
{

/** The debug stand-in for "slider-vertical". */
class StylableDebugSliderComponentVertical : public StylableDebugSliderComponent
{
public:
    StylableDebugSliderComponentVertical() : StylableDebugSliderComponent (juce::Slider::LinearVertical) {}

    juce::String getTagName() const override { return "debug-slider-vertical"; }
};

} // namespace maquillage
