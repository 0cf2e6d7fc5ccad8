/*
 * Starts as a horizontal slider, but the inherited initialise picks the style again from the
 * element's tag, whichever class was created.
 */
#pragma once

#include "maquillage/widgets/StylableDebugSliderComponent.h"

namespace maquillage
{

/** The debug stand-in for "slider-horizontal". */
class StylableDebugSliderComponentHorizontal : public StylableDebugSliderComponent
{
public:
    StylableDebugSliderComponentHorizontal() : StylableDebugSliderComponent (juce::Slider::LinearHorizontal) {}

    juce::String getTagName() const override { return "debug-slider-horizontal"; }
};

} // namespace maquillage
