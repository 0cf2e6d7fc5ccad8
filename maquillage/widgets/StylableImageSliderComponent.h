#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"

namespace maquillage
{

/** The base of the skin's sliders: a toolkit slider that is a skin widget, shows a ghost position
    (where a hardware controller in take-over stands) and never takes a value that is not a number
    or lies outside its range, whatever drag, wheel or caller offers it. */
class StylableImageSliderComponent : public juce::Slider, public ComponentAdditionalBehaviour
{
public:
    virtual void setGhostValue (double value) = 0;
    virtual double getGhostValue() const = 0;

    /** Every value the slider's own drag and wheel handling proposes passes here: a value that is
        not finite keeps the current value, others are held to the range. */
    double snapValue (double attemptedValue, DragMode mode) override;

    /** The value held to the range, or the current value when it is not finite. */
    double sanitised (double value) const;

    /** The value held to the range and snapped to the interval, as the slider keeps its own. */
    double constrained (double value) const;
};

} // namespace maquillage
