/*
 * Makes the linear slider horizontal from construction on, before any element is read; initialise
 * keeps this for tags other than "slider-vertical".
 */
#pragma once

#include "maquillage/widgets/StylableImageLinearSliderComponent.h"

namespace maquillage
{

/** The widget of "slider-horizontal" elements. */
class StylableImageLinearSliderComponentHorizontal : public StylableImageLinearSliderComponent
{
public:
    StylableImageLinearSliderComponentHorizontal() { setSliderStyle (LinearHorizontal); }
    juce::String getTagName() const override { return "slider-horizontal"; }
};

} // namespace maquillage
