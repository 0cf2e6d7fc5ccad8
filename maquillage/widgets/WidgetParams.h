#pragma once

#include "maquillage/layout/StyleNumbers.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>

namespace maquillage
{

/** Calls the function with the name and value of each "param" child of the element, in document
    order; a param lacking either attribute is skipped, and a null element has none. */
void forEachWidgetParam (const juce::XmlElement* element,
                         const std::function<void (const juce::String& name, const juce::String& value)>& function);

/** Numbers read from skin and script texts: NaN and the infinities count as 0. */
inline float finiteOrZero (float value)
{
    return std::isfinite (value) ? value : 0.0f;
}

/** A skin or script text's leading decimal number, 0 when there is none or it is not finite
    (the toolkit's own readers overflow on long digit runs). */
inline double readWidgetNumber (const juce::String& text)
{
    return readStyleDecimal (text).value_or (0.0);
}

inline float readWidgetFloat (const juce::String& text)
{
    return finiteOrZero ((float) readWidgetNumber (text));
}

} // namespace maquillage
