/*
 * Makes the linear slider vertical from construction on; initialise, when given an element, keeps
 * this only for the tag "slider-vertical".
 */
#pragma once

#include "maquillage/widgets/StylableImageLinearSliderComponent.h"

namespace maquillage
{

/** The widget of "slider-vertical" elements. */
class StylableImageLinearSliderComponentVertical : public StylableImageLinearSliderComponent
{
public:
    StylableImageLinearSliderComponentVertical() { setSliderStyle (LinearVertical); }
    juce::String getTagName() const override { return "slider-vertical"; }
};

} // namespace maquillage
