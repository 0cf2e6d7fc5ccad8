#pragma once

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** Whatever offers a current colour to the colour editor. */
class ColorGetter
{
public:
    virtual ~ColorGetter() = default;
    virtual juce::Colour getCurrentColourValue() const = 0;
};

} // namespace maquillage
