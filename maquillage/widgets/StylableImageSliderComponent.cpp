#include "maquillage/widgets/StylableImageSliderComponent.h"

namespace maquillage
{

double StylableImageSliderComponent::sanitised (double value) const
{
    if (! std::isfinite (value))
        return getValue();

    return juce::jlimit (getMinimum(), getMaximum(), value);
}

double StylableImageSliderComponent::constrained (double value) const
{
    const auto v = sanitised (value);
    const auto interval = getInterval();

    if (interval <= 0.0)
        return v;

    return sanitised (getMinimum() + interval * std::floor ((v - getMinimum()) / interval + 0.5));
}

double StylableImageSliderComponent::snapValue (double attemptedValue, DragMode mode)
{
    return sanitised (juce::Slider::snapValue (sanitised (attemptedValue), mode));
}

} // namespace maquillage
